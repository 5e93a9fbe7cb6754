#pragma once

#include <map>
#include <string>

// The texts the storing code shows or stores, under the online program's string ids.
inline std::map<int, std::string> CrashTexts() {
    return {
        {148, "Database error"},
        {160, "Unable to open measurement task"},
        {164, "Sequence %d"},
        {165, "Measurement task stopped"},
        {166, "Measurement task started"},
        {199, "Gas Monitor not known\nUploading filter information now"},
        {231, "Task stopped\nCommunication error"},
        {240, "Unable to open task \"%s\" (%s)\nAnother program measures or uploads into it"},
    };
}
