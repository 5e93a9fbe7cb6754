/*
 * Produces the tab-separated text export of a window: TextExportFormat turns the settings and a
 * date pattern into a header and a per-record line builder, and ExportActiveWindow runs it over
 * the window's records into a buffered ExportFile that removes itself unless it was written and
 * closed. Date patterns are reduced by MarkedPattern to three two-digit fields, used both by
 * FormatDate and by the constructor's precomputed date pieces.
 */
#include "TextExport.h"

#include "Cp1252.h"
#include "ExponentText.h"
#include "ValidValue.h"
#include "WindowData.h"
#include "WindowSettings.h"
#include "WindowValueForm.h"

#include <QLocale>
#include <cctype>
#include <fstream>

namespace {

constexpr const char* DefaultShortDatePattern = "M/d/yy";
constexpr std::size_t LongestPattern = 1000;
// Scales a value so that its exponent form, with the point removed, reads back as the value:
// 12.345 becomes 1.23450e-004 and then 123450e-004.
constexpr double ValueScale = 0.00001;
constexpr int ValueDecimals = 5;
// Lines are gathered into a buffer that is written whenever it reaches 64 KiB.
constexpr std::size_t WriteChunk = 1 << 16;
constexpr const char* LineEnd = "\r\n";

// The date fields in the order the passes replace them.
constexpr char DateLetters[] = {'Y', 'D', 'M'};

// Always two characters: 7 gives 07, and 123 keeps only its last two digits, 23.
void AppendTwoDigits(std::string& out, int number) {
    out += static_cast<char>('0' + number / 10 % 10);
    out += static_cast<char>('0' + number % 10);
}

// The pattern upper-cased, each letter's first occurrence replaced by the letter's slot marker
// (1, 2, 3) and its later occurrences dropped; empty when a letter is missing.
std::string MarkedPattern(const std::string& pattern) {
    std::string text;
    for (const char c : pattern) {
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // For M/d/yy: upper-cased M/D/YY, the Y pass keeps the first Y as marker 1 and drops the
    // second, then D becomes marker 2 and M marker 3, leaving marker 3, slash, marker 2, slash,
    // marker 1.
    for (std::size_t i = 0; i < std::size(DateLetters); ++i) {
        const std::size_t first = text.find(DateLetters[i]);
        if (first == std::string::npos) {
            return {};
        }
        std::string passed;
        for (std::size_t j = 0; j < text.size(); ++j) {
            if (j == first) {
                passed += static_cast<char>(i + 1);
            } else if (text[j] != DateLetters[i]) {
                passed += text[j];
            }
        }
        text = std::move(passed);
    }
    return text;
}

// Field 'M', and any other letter, gives the month, which tm_mon counts from 0.
int FieldValue(char field, const std::tm& local) {
    switch (field) {
    case 'Y':
        return local.tm_year % 100;
    case 'D':
        return local.tm_mday;
    default:
        return local.tm_mon + 1;
    }
}

} // namespace

std::string GetShortDatePattern() {
    // Without a regional setting of the user's (the C locale) the default pattern holds.
    const QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C) {
        return DefaultShortDatePattern;
    }
    const std::string pattern = locale.dateFormat(QLocale::ShortFormat).toStdString();
    // A Qt pattern such as dd.MM.yyyy still works: letters after the first of each kind are
    // dropped, so a day of 5 and a month of 3 come out as 05.03 followed by the year's last two
    // digits.
    return pattern.empty() ? DefaultShortDatePattern : pattern.substr(0, LongestPattern);
}

// An empty pattern, or one lacking Y, D or M, gives an empty text.
std::string FormatDate(std::time_t time, const std::string& pattern) {
    std::tm local{};
    localtime_r(&time, &local);
    std::string text;
    for (const char c : MarkedPattern(pattern)) {
        if (c >= 1 && c <= 3) {
            AppendTwoDigits(text, FieldValue(DateLetters[c - 1], local));
        } else {
            text += c;
        }
    }
    return text;
}

TextExportFormat::TextExportFormat(const WindowSettings& settings, const std::string& datePattern)
    : byNumber_(settings.IsNumberMode()), units_(GetWindowValueForm().CurrentUnits()) {
    std::string header = byNumber_ ? "\"Meas. No.\"" : "\"Time\"";
    for (const CurveEntry& curve : settings.Curves()) {
        header += "\t\"";
        header += curve.GetFilterLetter();
        header += ": " + curve.GetCurveGasName() + " [" + curve.GetUnitText() + "]\"";
        columns_.push_back({curve.GetFilter(), curve.GetUnit()});
    }
    header_ = ToCp1252(header);

    // For M/d/yy this gives the pieces (empty, M), (/, D), (/, Y) and a final (empty, 0); an
    // unusable pattern leaves no pieces and every date empty.
    const std::string marked = MarkedPattern(datePattern);
    std::string literal;
    for (const char c : marked) {
        if (c >= 1 && c <= 3) {
            dateFields_.push_back({ToCp1252(literal), DateLetters[c - 1]});
            literal.clear();
        } else {
            literal += c;
        }
    }
    if (!marked.empty()) {
        dateFields_.push_back({ToCp1252(literal), 0});
    }
}

std::string TextExportFormat::HeaderLine() const {
    return header_;
}

void TextExportFormat::AppendDate(std::string& out, const std::tm& local) const {
    for (const DateField& field : dateFields_) {
        out += field.literal;
        if (field.field != 0) {
            AppendTwoDigits(out, FieldValue(field.field, local));
        }
    }
}

void TextExportFormat::AppendRecordLine(std::string& out, const MeasRecord& record) {
    if (byNumber_) {
        out += std::to_string(record.GetNumber());
    } else {
        const std::time_t time = record.GetTime();
        std::tm local{};
        localtime_r(&time, &local);
        AppendDate(out, local);
        out += ' ';
        AppendTwoDigits(out, local.tm_hour);
        out += ':';
        AppendTwoDigits(out, local.tm_min);
        out += ':';
        AppendTwoDigits(out, local.tm_sec);
    }
    const WindowValueForm& form = GetWindowValueForm();
    for (const Column& column : columns_) {
        out += '\t';
        double value = 0.0;
        // A filter outside the record's slots or without a valid value is exported as zero.
        if (column.filter < MeasRecord::SlotCount && IsValidValue(record, column.filter)) {
            value =
                form.ConvertToUnit(record.GetFilterValue(column.filter), column.filter, column.unit, units_);
        }
        // One digit, the point and five decimals, without the point: six digits that, read as an
        // integer, give the value with the exponent.
        const std::size_t start = out.size();
        AppendRoundedExponentForm(out, value * ValueScale, ValueDecimals);
        // The search starts at this value and accepts a comma as well as a point; the first one
        // found is removed.
        const std::size_t point = out.find_first_of(".,", start);
        if (point != std::string::npos) {
            out.erase(point, 1);
        }
    }
}

namespace {

// The export file: every write and the close are checked; a file that could not be written
// completely is removed, so that no cut-short export is left behind.
class ExportFile {
public:
    explicit ExportFile(const std::filesystem::path& path) : path_(path) {
        file_.open(path, std::ios::binary | std::ios::trunc);
    }
    // An ExportFile dropped without Close, as on any early return, removes what it wrote.
    ~ExportFile() {
        if (file_.is_open() && !finished_) {
            Discard();
        }
    }
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    bool IsOpen() const { return file_.is_open(); }
    bool Write(const std::string& bytes) {
        file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file_.good();
    }
    bool Close() {
        file_.close();
        // fail() after close also catches data that could only be flushed by the close itself.
        const bool written = !file_.fail();
        finished_ = true;
        if (!written) {
            Discard();
        }
        return written;
    }
    void Discard() {
        file_.close();
        finished_ = true;
        // Only a file of our own is removed, never a device the user named.
        std::error_code error;
        if (std::filesystem::is_regular_file(path_, error)) {
            std::filesystem::remove(path_, error);
        }
    }

private:
    std::filesystem::path path_;
    std::ofstream file_;
    bool finished_ = false;
};

} // namespace

// The header goes first, so empty data still gives a file with the header line only; a failed
// write removes the file and returns WriteFailed.
ExportOutcome ExportActiveWindow(const WindowSettings& settings, WindowData& data,
                                 const std::filesystem::path& path, const std::string& datePattern) {
    ExportFile file(path);
    if (!file.IsOpen()) {
        return ExportOutcome::NotCreated;
    }
    TextExportFormat format(settings, datePattern);
    std::string chunk = format.HeaderLine() + LineEnd;
    for (data.ReadFirst(); !data.IsAtEnd(); data.ReadNext()) {
        format.AppendRecordLine(chunk, data.GetCurrent());
        chunk += LineEnd;
        if (chunk.size() >= WriteChunk) {
            if (!file.Write(chunk)) {
                file.Discard();
                return ExportOutcome::WriteFailed;
            }
            chunk.clear();
        }
    }
    // The last, partly filled buffer is written before the close.
    if (!file.Write(chunk)) {
        file.Discard();
        return ExportOutcome::WriteFailed;
    }
    return file.Close() ? ExportOutcome::Written : ExportOutcome::WriteFailed;
}
