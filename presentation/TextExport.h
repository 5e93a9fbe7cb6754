#pragma once

#include "MeasRecord.h"
#include "UnitsDisplay.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

class WindowData;
class WindowSettings;

// The user's short date pattern ("M/d/yy" when the locale gives none).
std::string GetShortDatePattern();

// The date of a local time by a short date pattern: the first Y, D and M (any case) become the
// two-digit year, day and month; later occurrences of those letters are dropped, every other
// character stays. Empty when one of the three letters is missing.
std::string FormatDate(std::time_t time, const std::string& pattern);

// The lines of a window's text export: a header with the x column and one quoted
// "letter: gas [unit]" per curve, then one line per record with its x (the number, or the date and
// the time of day) and each curve's value in the curve's unit as six digits times a power of ten
// ("123450e-004" for 12.345; no value gives zero). Lines are Windows-1252 text without their line
// end.
class TextExportFormat {
public:
    TextExportFormat(const WindowSettings& settings, const std::string& datePattern);

    std::string HeaderLine() const;
    void AppendRecordLine(std::string& out, const MeasRecord& record);

private:
    struct Column {
        int filter;
        UnitCode unit;
    };
    // The pattern split at its three fields, so each date is assembled without parsing it again.
    struct DateField {
        std::string literal;
        char field; // 'Y', 'D', 'M' or 0 after the last literal
    };

    void AppendDate(std::string& out, const std::tm& local) const;

    bool byNumber_;
    std::string header_;
    std::vector<Column> columns_;
    std::vector<DateField> dateFields_;
    DisplayUnitSettings units_;
};

enum class ExportOutcome {
    Written,
    // The file could not be created: nothing was written.
    NotCreated,
    // A write or the close failed: the cut-short file was removed.
    WriteFailed,
};

// Writes the export of the window's records (read from its data: the cache once the window has
// been read completely) into the file, replacing it: Windows-1252 text with CR LF line ends.
// Dates follow the pattern (the user's short date pattern unless given).
ExportOutcome ExportActiveWindow(const WindowSettings& settings, WindowData& data,
                                 const std::filesystem::path& path,
                                 const std::string& datePattern = GetShortDatePattern());
