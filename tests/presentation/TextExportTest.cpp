/*
 * Tests the text export of a window. ExportActiveWindow writes a header line of quoted column
 * titles and one tab-separated line per record, in Windows-1252 with CR LF endings, replacing any
 * older file; it reports NotCreated when the file cannot be made and WriteFailed when writing
 * stops. TextExportFormat builds the header and record lines on its own, and FormatDate turns a
 * time into a date through a short pattern. SetUp configures filter A of the shared current
 * sequence and TearDown undoes it. Window builds the curve settings that each test analyses into a
 * WindowData before exporting.
 */
#include "TextExport.h"

#include "MeasRowsFixture.h"
#include "WindowData.h"
#include "WindowSettings.h"
#include "WindowValueForm.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A window over a task whose filter A is locked with a stored gas name outside ASCII and whose
// filter C is not installed. Times are those of Vienna.
class TextExportTest : public MeasRowsFixture {
protected:
    // Installs the stored-weight value form, then locks filter A (index 0) of bank 0 with a gas
    // name and molecular weight; both A columns of the expected headers carry this name.
    void SetUp() override {
        MeasRowsFixture::SetUp();
        InstallWindowValueForm(std::make_unique<StoredWeightValueForm>());
        SequenceSettings& sequence = GetCurrentSequence().Settings();
        sequence.SetActiveBank(0, 0);
        sequence.LockFilter(0, true);
        sequence.SetFilterGasName(0, "Ölnebel");
        sequence.SetFilterMolWeight(0, 30.0f);
    }
    void TearDown() override {
        // Resets the shared current sequence and removes the value form, so that what SetUp
        // changed does not reach the next test.
        GetCurrentSequence().Settings() = SequenceSettings();
        InstallWindowValueForm(nullptr);
        MeasRowsFixture::TearDown();
    }

    // Curves: A in ppm, A in ppb, C in mg/m³.
    WindowSettings Window(bool numberMode) const {
        // Filter index 2 is C, which the fixture leaves uninstalled, so its column is titled n/a
        // and every value in it comes out as 000000e+000.
        WindowSettings settings;
        settings.SetNumberMode(numberMode);
        // Number mode over 1 to 100 covers every row the tests add, except the 200 rows, where the
        // last number is raised.
        settings.SetRangeFirstNum(1);
        settings.SetRangeLastNum(100);
        const std::pair<int, UnitCode> curves[] = {
            {0, GasUnit::Ppm}, {0, GasUnit::Ppb}, {2, GasUnit::MilligramPerM3}};
        settings.Curves().clear();
        for (const auto& [filter, unit] : curves) {
            CurveEntry curve;
            curve.SetFilter(filter);
            curve.SetUnit(unit);
            curve.SetContext(&GetCurrentSequence().Settings(), &settings);
            settings.Curves().push_back(curve);
        }
        return settings;
    }

    std::string ReadBytes(const std::filesystem::path& path) const {
        // Binary mode keeps the CR LF bytes, so the comparisons see exactly what was written.
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

TEST_F(TextExportTest, TheFileHoldsTheHeaderAndOneLinePerRecordInWindows1252WithCrLf) {
    // Worked values for records 1 to 5: 12.345 ppm is written as 123450e-004, and in ppb as
    // 123450e-001 (six mantissa digits and a signed three-digit exponent); NoValue, 1e31 and 0 all
    // come out as 000000e+000, and -0.5 ppm as -500000e-006.
    AddRows(1, {12.345f, NoValue, 1e31f, -0.5f, 0.0f});
    WindowSettings settings = Window(true);
    WindowData data;
    data.AttachSettings(settings);
    // Analyses the rows in the window's range into data, whose records the export then writes.
    settings.AnalyseWindowData(data);
    const std::filesystem::path path = Base() / "Export.txt";
    {
        // An older and much longer file stands at the path, so the exact match below shows that
        // the export replaces the file and leaves no tail of the old contents.
        std::ofstream old(path);
        old << "an older export that is longer than the new one ......................................";
        old << std::string(2000, 'x');
    }
    ASSERT_EQ(ExportActiveWindow(settings, data, path, "M/d/yy"), ExportOutcome::Written);
    EXPECT_EQ(ReadBytes(path),
              "\"Meas. No.\"\t\"A: \xD6lnebel [ppm]\"\t\"A: \xD6lnebel [ppb]\"\t\"C: n/a [mg/m\xB3]\"\r\n"
              "1\t123450e-004\t123450e-001\t000000e+000\r\n"
              "2\t000000e+000\t000000e+000\t000000e+000\r\n"
              "3\t000000e+000\t000000e+000\t000000e+000\r\n"
              "4\t-500000e-006\t-500000e-003\t000000e+000\r\n"
              "5\t000000e+000\t000000e+000\t000000e+000\r\n");

    // A window without curves writes only the x column.
    settings.Curves().clear();
    // With the curves cleared, each line holds only the measurement number, and the header holds
    // only its title.
    ASSERT_EQ(ExportActiveWindow(settings, data, path, "M/d/yy"), ExportOutcome::Written);
    EXPECT_EQ(ReadBytes(path), "\"Meas. No.\"\r\n1\r\n2\r\n3\r\n4\r\n5\r\n");

    // A path inside a missing folder cannot be opened, which is NotCreated rather than
    // WriteFailed; the date pattern is left to its default here.
    EXPECT_EQ(ExportActiveWindow(settings, data, Base() / "no-such-folder" / "Export.txt"),
              ExportOutcome::NotCreated);
}

// Lowers the largest file this process may write for the guard's lifetime; a write beyond it fails
// (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    // Keeps the current limit for the destructor, ignores SIGXFSZ so that an oversize write
    // returns an error instead of ending the process, and lowers only the soft limit, leaving the
    // hard limit as it was.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &kept_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = kept_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Restores the limit before the handler, so no write can pass the old limit while SIGXFSZ
        // is still ignored.
        setrlimit(RLIMIT_FSIZE, &kept_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit kept_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

TEST_F(TextExportTest, AWriteThatFailsIsReportedAndLeavesNoFile) {
    // About 8 KB of lines.
    for (int number = 1; number <= 200; ++number) {
        // Each line holds a number and three values, about 40 bytes, so the 200 lines pass the
        // 4096-byte limit set below.
        AddRows(number, {1.5f});
    }
    WindowSettings settings = Window(true);
    settings.SetRangeLastNum(200);
    WindowData data;
    data.AttachSettings(settings);
    settings.AnalyseWindowData(data);

    // The disk fills after the first block: the cut-short file goes.
    const std::filesystem::path path = Base() / "Export.txt";
    {
        const FileSizeLimit limit(4096);
        EXPECT_EQ(ExportActiveWindow(settings, data, path, "M/d/yy"), ExportOutcome::WriteFailed);
    }
    // After the failed write, the export removes its partial file.
    EXPECT_FALSE(std::filesystem::exists(path));

    // A device that is always full: the failure is told, and the device is left alone.
    if (std::filesystem::exists("/dev/full")) {
        // A failed write to a device path must not remove the device.
        EXPECT_EQ(ExportActiveWindow(settings, data, "/dev/full", "M/d/yy"), ExportOutcome::WriteFailed);
        EXPECT_TRUE(std::filesystem::exists("/dev/full"));
    }

    // A folder the user may not write into: nothing is created.
    const std::filesystem::path locked = Base() / "locked";
    std::filesystem::create_directories(locked);
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root ignores directory permissions, so the check runs only for other users.
    if (geteuid() != 0) {
        EXPECT_EQ(ExportActiveWindow(settings, data, locked / "Export.txt", "M/d/yy"),
                  ExportOutcome::NotCreated);
        EXPECT_FALSE(std::filesystem::exists(locked / "Export.txt"));
    }
    // Gives the owner write access again, so the folder is not left read-only.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST_F(TextExportTest, TimesAreWrittenAsTheLocalDateAndTimeOfDay) {
    // Time mode puts a quoted Time column first and each record's local date and time of day in
    // it; resize(1) keeps only the A curve in ppm.
    WindowSettings settings = Window(false);
    settings.Curves().resize(1);
    struct Case {
        const char* name;
        std::time_t time;
        const char* pattern;
        const char* line;
    };
    // 00:30 and 01:30 UTC on the day summer time ended are both 02:30 on the clock.
    const std::time_t summerEnd = 1729989000; // 2024-10-27 00:30:00 UTC
    // Worked value: 10 ppm is written as 100000e-004. The date keeps two digits of the year even
    // for yyyy. A pattern without a year letter gives an empty date, so the line starts with the
    // space before the time.
    const Case cases[] = {
        {"month first", At("2024-05-01 10:00:00"), "M/d/yy", "05/01/24 10:00:00\t100000e-004"},
        {"day first with dots", At("2024-05-01 10:00:00"), "dd.MM.yyyy", "01.05.24 10:00:00\t100000e-004"},
        {"year first", At("2009-12-31 23:59:59"), "yyyy-MM-dd", "09-12-31 23:59:59\t100000e-004"},
        {"last summer-time 02:30", summerEnd, "d.M.yy", "27.10.24 02:30:00\t100000e-004"},
        {"first winter-time 02:30", summerEnd + 3600, "d.M.yy", "27.10.24 02:30:00\t100000e-004"},
        {"no year in the pattern", summerEnd, "d/M", " 02:30:00\t100000e-004"},
    };
    // The two summer-end cases are an hour apart in UTC but print the same clock time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextExportFormat format(settings, c.pattern);
        EXPECT_EQ(format.HeaderLine(), "\"Time\"\t\"A: \xD6lnebel [ppm]\"");
        // The record has number 7, but in time mode only its time appears in the first column.
        MeasRecord record;
        record.SetTime(c.time);
        record.SetNumber(7);
        record.SetFilterValue(0, 10.0f);
        std::string line;
        format.AppendRecordLine(line, record);
        EXPECT_EQ(line, c.line);
    }
}

TEST_F(TextExportTest, DatesTakeTheFirstOfEachFieldLetterAndKeepEveryOtherCharacter) {
    const std::time_t time = At("2024-03-07 08:00:00");
    struct Case {
        const char* pattern;
        const char* date;
    };
    // Each field is written as two digits, in the order of its first letter. Repeats of a letter
    // are dropped, so 'dd MMM yyyy' gives 07 03 24. A lowercase m counts as the month, and '%',
    // dots and spaces are kept. A pattern that lacks the day, like MM/yy, or the empty pattern
    // gives an empty date.
    const Case cases[] = {
        {"M/d/yy", "03/07/24"},
        {"yyyy. MM. dd.", "24. 03. 07."},
        {"dd MMM yyyy", "07 03 24"},
        {"%d y m", "%07 24 03"},
        {"MM/yy", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FormatDate(time, c.pattern), c.date);
    }
    // The system's short date pattern is never empty.
    EXPECT_FALSE(GetShortDatePattern().empty());
}

} // namespace
