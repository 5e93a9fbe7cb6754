/*
 * Makes a private temporary folder and points ODBCINI at an empty odbc.ini inside it while the
 * object lives. On destruction it puts back the caller's ODBCINI, or unsets it, and removes the
 * folder. Static helpers copy the built program folder named by TARN_PROGRAM_DIR and make empty
 * database files.
 */
#include "TempOdbcFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempOdbcFolder::TempOdbcFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarn-odbc-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern holds the created folder's name afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("Unable to make a temporary folder");
    }
    path_ = pattern;
    // Saved so the destructor can put back the caller's setting.
    if (const char* ini = std::getenv("ODBCINI")) {
        hadIni_ = true;
        previousIni_ = ini;
    }
    setenv("ODBCINI", IniFile().c_str(), 1);
    // Creates the file, or truncates it, so the data-source file starts empty.
    std::ofstream(IniFile()).flush();
}

TempOdbcFolder::~TempOdbcFolder() {
    if (hadIni_) {
        setenv("ODBCINI", previousIni_.c_str(), 1);
    } else {
        unsetenv("ODBCINI");
    }
    std::error_code ignored;
    // The error_code overload reports failures in ignored rather than throwing from the
    // destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempOdbcFolder::IniText() const {
    std::ifstream in(IniFile());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path TempOdbcFolder::BuiltProgramFolder() {
    const char* folder = std::getenv("TARN_PROGRAM_DIR");
    if (!folder) {
        throw std::runtime_error("TARN_PROGRAM_DIR is not set");
    }
    return folder;
}

void TempOdbcFolder::MakeProgramFolder(const std::filesystem::path& base) {
    std::filesystem::create_directories(base);
    for (const char* folder : {"prototyp", "data"}) {
        std::filesystem::copy(BuiltProgramFolder() / folder, base / folder,
                              std::filesystem::copy_options::recursive);
    }
}

void TempOdbcFolder::MakeEmptyDatabase(const std::filesystem::path& file) {
    std::ofstream(file).flush();
}
