#pragma once

#include "OdbcStatement.h"
#include "RowsLeft.h"
#include "SystemDatabase.h"
#include "SystemRecordsets.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// What a program keeps of its tasks: the files in its data folder besides the system database's.
inline std::vector<std::string> TaskFilesIn(const std::filesystem::path& dataFolder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("SYSTEM.", 0) != 0) {
            files.push_back(file);
        }
    }
    return files;
}

// The rows of the system database's task list.
inline int RegisteredTaskCount() {
    CORecDBList list;
    list.Open();
    return RowsLeft(list);
}

// The data sources of a data-source file (odbc.ini), each with its entries ("Database=...") in
// their order, blanks around them left out; comments are no entries.
inline std::map<std::string, std::vector<std::string>> DataSourcesIn(const std::filesystem::path& iniFile) {
    std::map<std::string, std::vector<std::string>> sources;
    std::ifstream ini(iniFile);
    std::vector<std::string>* entries = nullptr;
    for (std::string line; std::getline(ini, line);) {
        std::string entry;
        for (const char c : line) {
            if (c != ' ' && c != '\t' && c != '\r') {
                entry += c;
            }
        }
        if (entry.starts_with('#') || entry.starts_with(';')) {
            continue;
        }
        if (entry.size() > 2 && entry.front() == '[' && entry.back() == ']') {
            entries = &sources[entry.substr(1, entry.size() - 2)];
        } else if (!entry.empty() && entries != nullptr) {
            entries->push_back(entry);
        }
    }
    return sources;
}

// The rows of a task list of the system database ("[DBList]" or "[DBListCali]") as they are stored
// now, in their order, read on a connection of their own.
inline std::vector<TaskListEntry> StoredTaskRows(const std::string& table = "[DBList]") {
    CDatabase database;
    database.Open("ODBC;DSN=VALDOR:SYSTEM");
    OdbcStatement statement(database.Handle());
    statement.Execute("SELECT [DBDesc], [DBName], [DBSerial] FROM " + table + " ORDER BY rowid");
    std::vector<TaskListEntry> tasks;
    while (statement.Fetch()) {
        tasks.push_back({statement.GetText(1), statement.GetText(2), statement.GetText(3)});
    }
    return tasks;
}

// The lines of a data-source file's text that are neither blank, a comment, a section header
// "[NAME]" nor an entry "Key = Value" of a section.
inline std::vector<std::string> IniLinesNotUnderstood(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#' || line[first] == ';') {
            continue;
        }
        const std::size_t last = line.find_last_not_of(" \t\r");
        if (line[first] == '[') {
            inSection = line[last] == ']' && last > first + 1;
        } else if (inSection && line.find('=') != std::string::npos && line.find('=') > first) {
            continue;
        }
        if (!inSection || line[first] != '[') {
            lines.push_back(line);
        }
    }
    return lines;
}
