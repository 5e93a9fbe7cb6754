#pragma once

#include <filesystem>
#include <string>

// A temporary folder that holds the user's ODBC data-source file (ODBCINI points there while
// the object lives) and the database files of a test. Removed with everything in it at the end.
class TempOdbcFolder {
public:
    TempOdbcFolder();
    ~TempOdbcFolder();
    TempOdbcFolder(const TempOdbcFolder&) = delete;
    TempOdbcFolder& operator=(const TempOdbcFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path IniFile() const { return path_ / "odbc.ini"; }
    std::string IniText() const;

    // The program folder that the build made (prototypes and the empty system database).
    static std::filesystem::path BuiltProgramFolder();
    // Makes a fresh program folder at base: a copy of the built prototypes and system database.
    static void MakeProgramFolder(const std::filesystem::path& base);
    // An empty SQLite file at the path (a valid database without tables).
    static void MakeEmptyDatabase(const std::filesystem::path& file);

private:
    std::filesystem::path path_;
    std::string previousIni_;
    bool hadIni_ = false;
};
