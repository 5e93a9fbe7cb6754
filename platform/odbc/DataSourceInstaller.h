#pragma once

#include <memory>
#include <string>

// Adds, updates and removes ODBC data sources through the driver manager's installer library,
// which is loaded at run time. The data sources go to the user's data-source file (ODBCINI).
class DataSourceInstaller {
public:
    // The SQLite driver as the driver manager knows it.
    static constexpr const char* SqliteDriver = "SQLite3";

    // Loads the installer library; throws CDBException when it is missing or incomplete.
    explicit DataSourceInstaller(const std::string& library = "libodbcinst.so.2");
    ~DataSourceInstaller();
    DataSourceInstaller(const DataSourceInstaller&) = delete;
    DataSourceInstaller& operator=(const DataSourceInstaller&) = delete;

    // Adds the data source, or updates it when it exists: its driver, description and database
    // file, with NoCreat=1 so that a missing file fails to open instead of being created empty.
    void AddOrUpdate(const std::string& name, const std::string& description, const std::string& databaseFile,
                     const std::string& driver = SqliteDriver);
    // Removes the data source; throws CDBException when it cannot.
    void Remove(const std::string& name);

private:
    struct Library;
    std::unique_ptr<Library> library_;
    [[noreturn]] void Fail(const std::string& what) const;
};
