/*
 * Reads and writes the tagged lines of a backup file on top of CVolumeFile's WriteLine and
 * ReadLine. Reading and writing share two flags. inRows_ holds while the last tag was "#ROW:" or a
 * data line, so WriteRow writes "#ROW:" only before a table's first line and ReadTag reports
 * untagged lines as Row. end_ is set once "#EOB:" passes, after which ReadTag no longer reads. The
 * header is five tags in a fixed order, and OpenValidated opens a file and then checks them.
 */
#include "BackupFile.h"

#include "BackupNames.h"
#include "BackupRow.h"
#include "PartMark.h"

#include <array>

namespace {

// Indexed by BackupTag's value, so the order must follow the enum; index 0 (Data) is empty and
// ReadTag's search starts at 1 so it never matches.
constexpr std::array<std::string_view, 11> kTagTexts = {
    "",           PartMarkTag, "#DBNAME:", "#DBTYPE:", "#VERSION:", "#REMARK:",
    "#SERIALNR:", "#TABLE:",   "#COLUMN:", "#ROW:",    "#EOB:"};

// Written by WriteHeader and the only version ReadHeader accepts.
constexpr std::string_view kVersion = "1.0";

// The database name becomes part of a connection text, so only the names the system
// makes are taken: "SYSTEM" or a task's eight capital letters.
bool IsDatabaseName(std::string_view name) {
    if (name == "SYSTEM") {
        return true;
    }
    // "ABCDEFGH" passes; "ABCDEFG1", "abcdefgh" or seven letters fail.
    return name.size() == 8 && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos;
}

} // namespace

std::string_view TagText(BackupTag tag) {
    return kTagTexts[static_cast<std::size_t>(tag)];
}

bool CBackupFile::WriteTag(BackupTag tag, std::string_view value) {
    // Any other tag ends a rows section, so after a "#TABLE:" the next WriteRow writes "#ROW:"
    // again.
    inRows_ = tag == BackupTag::Data || tag == BackupTag::Row;
    if (tag == BackupTag::EndOfBackup) {
        end_ = true;
    }
    if (tag == BackupTag::Data) {
        return WriteLine(value);
    }
    std::string line(TagText(tag));
    line += value;
    return WriteLine(line);
}

bool CBackupFile::WriteRow(std::string_view line) {
    // Writing "#ROW:" sets inRows_, so only the first line of a table gets it.
    if (!inRows_ && !WriteTag(BackupTag::Row, "")) {
        return false;
    }
    return WriteTag(BackupTag::Data, line);
}

BackupTag CBackupFile::ReadTag(std::string& value) {
    value.clear();
    if (end_) {
        return BackupTag::EndOfBackup;
    }
    std::string line;
    do {
        // A failed read gives Data with an empty value, which ReadHeader rejects as the wrong tag.
        if (!ReadLine(line)) {
            return BackupTag::Data;
        }
        // Trailing whitespace, a "\r" included, is dropped; lines empty after that are skipped.
        line.resize(TrimRight(line).size());
    } while (line.empty());

    if (line.front() != '#') {
        value = line;
        return inRows_ ? BackupTag::Row : BackupTag::Data;
    }
    // A "#" line without a colon is plain data.
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
        value = line;
        return BackupTag::Data;
    }
    // The tag text keeps the colon: "#TABLE:Results" matches "#TABLE:" and gives the value
    // "Results".
    const std::string_view text = std::string_view(line).substr(0, colon + 1);
    for (std::size_t i = 1; i < kTagTexts.size(); ++i) {
        if (kTagTexts[i] == text) {
            const auto tag = static_cast<BackupTag>(i);
            // Only a recognised tag changes the flags; an unknown one leaves them as they were.
            inRows_ = tag == BackupTag::Row;
            end_ = tag == BackupTag::EndOfBackup;
            value = line.substr(colon + 1);
            return tag;
        }
    }
    value = line;
    return BackupTag::Data;
}

bool CBackupFile::WriteHeader(const BackupHeader& header) {
    return WriteTag(BackupTag::DatabaseName, header.databaseName) &&
           WriteTag(BackupTag::DatabaseType, TypeWord(header.kind)) &&
           WriteTag(BackupTag::Version, kVersion) && WriteTag(BackupTag::Remark, header.remark) &&
           WriteTag(BackupTag::SerialNumber, header.serial);
}

std::optional<BackupHeader> CBackupFile::ReadHeader() {
    BackupHeader header;
    std::string value;
    if (ReadTag(value) != BackupTag::DatabaseName || !IsDatabaseName(value)) {
        return std::nullopt;
    }
    header.databaseName = value;
    if (ReadTag(value) != BackupTag::DatabaseType) {
        return std::nullopt;
    }
    const std::optional<TaskKind> kind = KindOfTypeWord(value);
    if (!kind) {
        return std::nullopt;
    }
    header.kind = *kind;
    if (ReadTag(value) != BackupTag::Version || value != kVersion) {
        return std::nullopt;
    }
    if (ReadTag(value) != BackupTag::Remark) {
        return std::nullopt;
    }
    header.remark = value;
    if (ReadTag(value) != BackupTag::SerialNumber) {
        return std::nullopt;
    }
    header.serial = value;
    return header;
}

std::optional<BackupHeader> CBackupFile::OpenValidated(const std::string& path) {
    if (!OpenBackupFile(path)) {
        return std::nullopt;
    }
    std::optional<BackupHeader> header = ReadHeader();
    if (!header) {
        // The message names the chosen file, and the file is closed so a failed check leaves
        // nothing open.
        Prompts().ShowMessage(NotValidBackupMessage(path));
        (void)Close();
    }
    return header;
}
