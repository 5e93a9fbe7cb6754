/*
 * Writes and reads the mark line that closes each part of a backup file: "#DISKNR:", the disk
 * number, ';' and the run text. Also makes new run texts from the local time and a random number.
 */
#include "PartMark.h"

#include "BackupRow.h"
#include "BackupValue.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>

std::string PartMark::Line() const {
    return std::string(PartMarkTag) + std::to_string(disk) + ';' + run;
}

std::optional<PartMark> PartMark::Parse(std::string_view line) {
    if (!line.starts_with(PartMarkTag)) {
        return std::nullopt;
    }
    line.remove_prefix(PartMarkTag.size());
    PartMark mark;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), mark.disk);
    // Rejects a missing or unparsable number, a disk below 1, and a number not followed by ';'.
    // For example "#DISKNR:0;X" and "#DISKNR:3" both give nothing.
    if (error != std::errc() || end == line.data() || mark.disk < 1 || end == line.data() + line.size() ||
        *end != ';') {
        return std::nullopt;
    }
    mark.run = std::string(end + 1, line.data() + line.size());
    const bool printable =
        !mark.run.empty() &&
        mark.run.find_first_not_of(" 0123456789:-ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
    if (!printable) {
        return std::nullopt;
    }
    return mark;
}

std::string NewBackupRun() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::string run;
    AppendDateForm(run, LocalDateTime(static_cast<std::int64_t>(now)));
    std::random_device random;
    char drawn[16];
    // A space plus eight uppercase hex digits; the 10 characters and the terminator fit in 16, and
    // all are characters that Parse accepts.
    std::snprintf(drawn, sizeof drawn, " %08X", static_cast<unsigned>(random()));
    return run + drawn;
}
