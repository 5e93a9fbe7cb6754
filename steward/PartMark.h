#pragma once

#include <optional>
#include <string>
#include <string_view>

// The tag of a part's mark: defined from the start of the format ("#DISKNR:"), but written only
// after the last line of a part, where a reader that stops at "#EOB:" never meets it.
inline constexpr std::string_view PartMarkTag = "#DISKNR:";

// The mark that ends every part of a backup file: the number of the disk the part was written
// to and the backup run that wrote it (when the run began, and a number drawn for it), so that a
// restore takes only parts of one run: "#DISKNR:2;2026-05-02 11:00:00 3F9A0C12".
struct PartMark {
    int disk = 1;
    std::string run;

    std::string Line() const;
    // The mark of a line, or nothing for any other line.
    static std::optional<PartMark> Parse(std::string_view line);

    bool operator==(const PartMark&) const = default;
};

// A new run: the local time now and a number drawn at random.
std::string NewBackupRun();
