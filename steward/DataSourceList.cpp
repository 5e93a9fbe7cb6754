/*
 * Lists the data source names the ODBC driver manager knows. It does this by calling
 * SQLDataSources with FETCH_FIRST and then FETCH_NEXT on an environment of its own.
 */
#include "DataSourceList.h"

#include "DbException.h"
#include "OdbcHandle.h"

std::set<std::string> DataSourceNames() {
    OdbcHandle environment(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    // ODBC requires the version to be set on an environment before other calls use it.
    CheckOdbc(SQLSetEnvAttr(environment.get(), SQL_ATTR_ODBC_VERSION,
                            reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
              environment, "Unable to set the ODBC version");
    std::set<std::string> names;
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR description[512];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        const SQLRETURN rc = SQLDataSources(environment.get(), direction, name, sizeof name, &nameLength,
                                            description, sizeof description, &descriptionLength);
        // A failure ends the loop the same way the end of the list does, so the names found so far
        // are returned without an error.
        if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc)) {
            break;
        }
        // The set drops duplicate names and keeps them sorted.
        names.insert(reinterpret_cast<const char*>(name));
        direction = SQL_FETCH_NEXT;
    }
    return names;
}
