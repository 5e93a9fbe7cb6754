#pragma once

#include "RowsLeft.h"
#include "SystemRecordsets.h"

#include <filesystem>
#include <fstream>
#include <map>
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
// their order, blanks around them left out.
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
        if (entry.size() > 2 && entry.front() == '[' && entry.back() == ']') {
            entries = &sources[entry.substr(1, entry.size() - 2)];
        } else if (!entry.empty() && entries != nullptr) {
            entries->push_back(entry);
        }
    }
    return sources;
}
