/*
 * Checks task database names of eight capital letters, builds data-source names and connect
 * strings, and derives a free name. DeriveTaskName starts from the name taken from the description
 * and steps with NextTaskName until the caller's test finds it free.
 */
#include "TaskNames.h"

#include "DbException.h"

#include <algorithm>
#include <cstdint>

bool IsTaskDatabaseName(std::string_view name) {
    return name.size() == 8 &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

void RequireTaskName(std::string_view name) {
    if (!IsTaskDatabaseName(name)) {
        throw CDBException("Invalid task database name \"" + std::string(name) +
                           "\": a task name is made of eight capital letters");
    }
}

std::string DataSourceName(std::string_view databaseName) {
    return std::string(DataSourcePrefix) + std::string(databaseName);
}

std::string ConnectString(std::string_view databaseName) {
    return "ODBC;DSN=" + DataSourceName(databaseName);
}

std::string TaskNameOfDescription(std::string_view description) {
    // Characters, not bytes: a letter outside A-Z (also one of several UTF-8 bytes) gives one 'A'.
    std::string name;
    for (std::size_t i = 0; i < description.size() && name.size() < 8;) {
        const unsigned char lead = static_cast<unsigned char>(description[i]);
        std::size_t length = 1;
        // The lead byte gives the UTF-8 sequence length, so continuation bytes are skipped. For
        // example, "Über" gives 'A' for Ü, then B, E and R, and is padded to "ABERAAAA".
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        char c = 'A';
        if (lead >= 'a' && lead <= 'z') {
            c = static_cast<char>(lead - 'a' + 'A');
        } else if (lead >= 'A' && lead <= 'Z') {
            c = static_cast<char>(lead);
        }
        name += c;
        i += length;
    }
    name.resize(8, 'A'); // the blanks of the padding become 'A' as well
    return name;
}

std::string NextTaskName(std::string name) {
    if (name == "ZZZZZZZZ") {
        return "AAAAAAAA";
    }
    // The first character turns over fastest: "YBAAAAAA" is followed by "ZBAAAAAA", and "ZAAAAAAA"
    // becomes "ABAAAAAA".
    for (char& c : name) {
        if (c != 'Z') {
            ++c;
            break;
        }
        c = 'A';
    }
    return name;
}

std::string DeriveTaskName(std::string_view description,
                           const std::function<bool(const std::string&)>& exists) {
    std::string name = TaskNameOfDescription(description);
    // 26^8 names; the counter stops once it is back where it began.
    const std::string first = name;
    // Each candidate is tested before the next one is made, so a free first name is returned
    // without any stepping.
    while (exists(name)) {
        name = NextTaskName(name);
        if (name == first) {
            throw CDBException("No free task database name is left");
        }
    }
    return name;
}
