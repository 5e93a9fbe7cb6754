/*
 * Wraps the database date text in the ODBC timestamp escape "{ts '...'}".
 */
#include "OdbcTime.h"

#include "DbTime.h"

std::string FormatOdbcTime(std::time_t time) {
    return "{ts '" + FormatDbDate(time) + "'}";
}
