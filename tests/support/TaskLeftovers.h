#pragma once

#include "RowsLeft.h"
#include "SystemRecordsets.h"

#include <filesystem>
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
