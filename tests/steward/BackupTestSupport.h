#pragma once

#include "BackupValue.h"
#include "DiskPrompts.h"
#include "DiskSet.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Values in test failures.
inline void PrintTo(const BackupValue& value, std::ostream* os) {
    if (value.IsNull()) {
        *os << "NULL";
    } else if (const std::string* text = value.AsText()) {
        *os << '"' << *text << '"';
    } else if (const std::int64_t* integer = value.AsInteger()) {
        *os << *integer;
    } else if (const double* number = value.AsFloat()) {
        *os << *number;
    } else if (const DateTime* time = value.AsDate()) {
        *os << time->year << '-' << time->month << '-' << time->day << ' ' << time->hour << ':'
            << time->minute << ':' << time->second;
    }
}

namespace backup_test {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarn-backup-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }

    // A sub-folder standing for one disk, made on first use.
    std::string Disk(const std::string& name) const {
        const std::filesystem::path disk = path_ / name;
        std::filesystem::create_directories(disk);
        return disk.string() + "/";
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The user, answering every prompt from a script and remembering what was shown.
class ScriptedPrompts : public DiskPrompts {
public:
    struct PathRequest {
        std::string message;
        std::string preset;
    };

    std::deque<std::optional<std::string>> pathAnswers; // nothing = Cancel
    std::deque<bool> yesNoAnswers;
    std::vector<PathRequest> pathRequests;
    std::vector<std::string> questions;
    std::vector<std::string> messages;

    std::optional<std::string> SelectPath(const std::string& message,
                                          const std::string& presetPath) override {
        pathRequests.push_back({message, presetPath});
        if (pathAnswers.empty()) {
            ADD_FAILURE() << "unexpected disk prompt: " << message;
            return std::nullopt;
        }
        std::optional<std::string> answer = pathAnswers.front();
        pathAnswers.pop_front();
        return answer;
    }

    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        if (yesNoAnswers.empty()) {
            ADD_FAILURE() << "unexpected question: " << question;
            return false;
        }
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

// Free space per disk folder, so that splitting is tested on small budgets.
class FixedFreeSpace : public FreeSpaceSource {
public:
    std::map<std::string, std::uint64_t> bytes;
    std::uint64_t otherwise = 1 << 20;

    std::uint64_t FreeBytes(const std::string& folder) override {
        const auto found = bytes.find(folder);
        return found == bytes.end() ? otherwise : found->second;
    }
};

// Disks of a set size that fill as files are written onto them (any other folder has a megabyte
// free), so that the files of one run share a disk as on a real one.
class FillingDisks : public FreeSpaceSource {
public:
    std::map<std::string, std::uint64_t> capacity;

    std::uint64_t FreeBytes(const std::string& folder) override {
        const auto found = capacity.find(folder);
        if (found == capacity.end()) {
            return 1 << 20;
        }
        std::uint64_t used = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            used += entry.is_regular_file() ? entry.file_size() : 0;
        }
        return used < found->second ? found->second - used : 0;
    }
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Whether the bytes end as the last part of a whole backup file does: with its end marker and,
// after it, the mark of the part (its disk and its backup run) as the part's only further line.
inline bool EndsWhole(const std::string& bytes) {
    const std::size_t end = bytes.rfind("#EOB:\r\n");
    if (end == std::string::npos) {
        return false;
    }
    const std::string_view mark = std::string_view(bytes).substr(end + 7);
    return mark.starts_with("#DISKNR:") && mark.find("\r\n") == mark.size() - 2;
}

// The tests of local dates expect Central European time, whatever the environment.
class ViennaTimeZone : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("TZ", "Europe/Vienna", 1);
        tzset();
    }
};

} // namespace backup_test
