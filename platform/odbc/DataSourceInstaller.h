#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DataSourceIni;

// Adds, updates and removes ODBC data sources in the user's data-source file (ODBCINI, else
// ~/.odbc.ini), the file the driver manager reads them from.
//
// Several programs change the file at once, so every change is a read-modify-write under an
// exclusive lock (flock on the file's lock file beside it, "odbc.ini.lock") that replaces the
// file whole: the new text goes into "odbc.ini.new", which is then renamed over the file. A
// reader always finds one whole file, the one before a change or the one after it, and no
// change loses another program's data sources. Lines of the file that cannot be understood are
// read past (DataSourceIni) and kept as comments.
//
// The driver manager keeps what it read of the file in its process for a while (also that a data
// source is missing); every change made here, even one the file holds already, makes this process
// read the file anew.
class DataSourceInstaller {
public:
    // The SQLite driver as the driver manager knows it.
    static constexpr const char* SqliteDriver = "SQLite3";

    // Loads the driver manager's installer library; throws CDBException when it is missing or
    // incomplete.
    explicit DataSourceInstaller(const std::string& library = "libodbcinst.so.2");
    ~DataSourceInstaller();
    DataSourceInstaller(const DataSourceInstaller&) = delete;
    DataSourceInstaller& operator=(const DataSourceInstaller&) = delete;

    // Adds the data source, or updates it when it exists: its driver, description and database
    // file, with NoCreat=1 so that a missing file fails to open instead of being created empty.
    // Throws CDBException when the file cannot be changed, with the system's reason.
    void AddOrUpdate(const std::string& name, const std::string& description, const std::string& databaseFile,
                     const std::string& driver = SqliteDriver);
    // Removes the data source; false when there was none. Throws CDBException when the file
    // cannot be changed.
    bool Remove(const std::string& name);
    // The names of the data sources the file holds.
    std::vector<std::string> Names();
    // The data-source file.
    std::filesystem::path IniFile() const;

    // Called at the points of a change where a crash test may end the process ("data-sources-
    // written": the new text is written, not yet in place of the file).
    void SetStepHook(std::function<void(const char* step)> hook) { stepHook_ = std::move(hook); }

private:
    struct Library;
    // Reads the file, lets change edit its text and, when change returns true, replaces the file
    // with the new text; all under the file's lock. Then this process reads the file anew.
    void Change(const std::string& what, const std::function<bool(DataSourceIni&)>& change);
    void ReplaceFile(const std::filesystem::path& file, const std::string& text, const std::string& what);
    void ForgetCachedEntries(const std::filesystem::path& scratch) const;

    std::unique_ptr<Library> library_;
    std::function<void(const char*)> stepHook_;
};
