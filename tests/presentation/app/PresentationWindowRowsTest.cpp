#include "NumView.h"
#include "PresentationAppFixture.h"
#include "ZoneScope.h"

#include <QClipboard>
#include <QMimeData>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace Tpl = PresentationTemplate;

// A task in a graphic and a numeric window. Every measurement's value of filter A is 10 ppm times
// its number, so an exported row names its measurement by its value too.
class PresentationWindowRowsTest : public PresentationAppFixture {
protected:
    struct Row {
        std::string line;
        int number;
    };

    // Opens the task of the started program and shows it in a numeric window too.
    void OpenInTwoWindows(const TaskListEntry& task) {
        OpenTask(task);
        Pick("Window", "New Numeric Window");
        Settle();
        graphFrame = FramesOf(Tpl::Graphic).front();
        tableFrame = FramesOf(Tpl::Numeric).front();
        graph = ViewOf<CGraphView>(graphFrame);
        table = ViewOf<CNumView>(tableFrame);
        ASSERT_NE(graph, nullptr);
        ASSERT_NE(table, nullptr);
    }

    // Both windows show the range of numbers (or of times).
    void ShowRange(bool numberMode, std::int64_t first, std::int64_t last) {
        for (WindowSettings* settings : {&graph->Settings(), &table->Settings()}) {
            settings->SetNumberMode(numberMode);
            if (numberMode) {
                settings->SetRangeFirstNum(static_cast<std::int32_t>(first));
                settings->SetRangeLastNum(static_cast<std::int32_t>(last));
            } else {
                settings->SetRangeFirstTime(static_cast<std::time_t>(first));
                settings->SetRangeLastTime(static_cast<std::time_t>(last));
            }
        }
        graph->ReloadData();
        table->ReloadData();
        Settle();
    }

    // The numbers of the measurements a window holds, in the order it shows and draws them.
    static std::vector<int> ShownNumbers(const WindowData& data) {
        std::vector<int> numbers;
        for (std::size_t i = 0; i < data.CachedRecords(); ++i) {
            numbers.push_back(data.CachedRecord(i).GetNumber());
        }
        return numbers;
    }

    // The rows that File > Export Measurements... writes from the window, after the header that
    // starts with the x column's title.
    std::vector<Row> ExportedRows(ChildFrame* frame, const std::string& xTitle) {
        frame->ActivateFrame();
        QCoreApplication::processEvents();
        exportPath = Base() / "Rows.txt";
        std::filesystem::remove(*exportPath);
        Pick("File", "Export Measurements...");
        std::ifstream file(*exportPath, std::ios::binary);
        std::string line;
        std::vector<Row> rows;
        if (!std::getline(file, line) || line.rfind(xTitle, 0) != 0) {
            ADD_FAILURE() << "header: " << line;
            return rows;
        }
        while (std::getline(file, line)) {
            // The value (filter A, in ppm) is the last field.
            const double value = std::stod(line.substr(line.rfind('\t') + 1));
            rows.push_back({line, static_cast<int>(value / 10.0 + 0.5)});
        }
        return rows;
    }

    static std::vector<int> NumbersOf(const std::vector<Row>& rows) {
        std::vector<int> numbers;
        for (const Row& row : rows) {
            numbers.push_back(row.number);
        }
        return numbers;
    }

    static std::vector<int> Range(int first, int last) {
        std::vector<int> numbers;
        for (int n = first; n <= last; ++n) {
            numbers.push_back(n);
        }
        return numbers;
    }

    // The numeric window's table as Edit > Copy puts it on the clipboard.
    QString CopiedTable() {
        tableFrame->ActivateFrame();
        QCoreApplication::processEvents();
        Pick("Edit", "Copy to Clipboard");
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data != nullptr ? QString::fromUtf8(data->data(QStringLiteral("image/svg+xml"))) : QString();
    }

    ChildFrame* graphFrame = nullptr;
    ChildFrame* tableFrame = nullptr;
    CGraphView* graph = nullptr;
    CNumView* table = nullptr;
};

// A task of 40 measurements: a range of numbers shows and exports exactly the measurements whose
// numbers it holds; one wholly beyond either end of the task holds none: "(No data)", an axis
// without data and an export of its header alone.
TEST_F(PresentationWindowRowsTest, ARangeOfNumbersShowsAndExportsOnlyTheMeasurementsItHolds) {
    StartApp();
    OpenInTwoWindows(MakeTask("Forty measurements", 40));
    const struct {
        const char* name;
        int first, last;
        std::vector<int> numbers;
    } cases[] = {
        {"wholly after the last", 1000, 2000, {}},
        {"wholly before the first", -100, -50, {}},
        {"partly after the last", 35, 2000, Range(35, 40)},
        {"partly before the first", -10, 5, Range(1, 5)},
        {"within", 12, 14, Range(12, 14)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowRange(true, c.first, c.last);
        // The table as drawn (for the clipboard), then the rows it drew.
        EXPECT_EQ(CopiedTable().contains(QStringLiteral("(No data)")), c.numbers.empty());
        EXPECT_EQ(ShownNumbers(graph->Data()), c.numbers);
        EXPECT_EQ(ShownNumbers(table->Data()), c.numbers);
        // The left axis is scaled to the values shown (10 ppm per number); without any, it has no
        // data range.
        const float top = c.numbers.empty() ? -1.0f : 10.0f * static_cast<float>(c.numbers.back());
        const float bottom = c.numbers.empty() ? 0.0f : 10.0f * static_cast<float>(c.numbers.front());
        EXPECT_EQ(graph->Settings().GetDataMax(0), top);
        EXPECT_EQ(graph->Settings().GetDataMin(0), bottom);
        for (ChildFrame* frame : {graphFrame, tableFrame}) {
            const std::vector<Row> rows = ExportedRows(frame, "\"Meas. No.\"");
            EXPECT_EQ(NumbersOf(rows), c.numbers) << frame->windowTitle().toStdString();
            for (const Row& row : rows) {
                EXPECT_EQ(row.line.substr(0, row.line.find('\t')), std::to_string(row.number));
            }
        }
    }
    EXPECT_TRUE(messages.Shown().empty());
}

// A task measured every 10 minutes from 01:30 summer time in Berlin on the night summer time ends:
// measurements 4 to 9 are stored at 02:00 to 02:50 and 10 to 15 at the same local times again.
// By numbers and by times the windows show, and the exports list, the measurements in the order
// they were measured, the repeated hour after the first.
TEST_F(PresentationWindowRowsTest, TheRepeatedHourOfTheClockChangeComesAfterTheFirstInWindowsAndExports) {
    const ZoneScope zone("Europe/Berlin");
    constexpr std::time_t firstInstant = 1729985400; // 2024-10-27 01:30:00 summer time
    constexpr int spacing = 600;
    constexpr int count = 20;
    const auto instantOf = [&](int number) {
        return firstInstant + static_cast<std::time_t>(spacing) * (number - 1);
    };
    StartApp();
    OpenInTwoWindows(MakeTask("Night of the clock change", count, firstInstant, spacing));
    const auto timeOfDay = [](std::time_t instant) {
        std::tm local{};
        localtime_r(&instant, &local);
        char text[16];
        std::strftime(text, sizeof text, "%H:%M:%S", &local);
        return std::string(text);
    };
    ASSERT_EQ(timeOfDay(instantOf(4)), "02:00:00");
    ASSERT_EQ(timeOfDay(instantOf(10)), "02:00:00");

    const struct {
        const char* name;
        bool numberMode;
        std::int64_t first, last;
        const char* xTitle;
    } cases[] = {
        {"numbers", true, 1, count, "\"Meas. No.\""},
        {"times", false, instantOf(1), instantOf(count), "\"Time\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowRange(c.numberMode, c.first, c.last);
        CopiedTable();
        EXPECT_EQ(ShownNumbers(graph->Data()), Range(1, count));
        EXPECT_EQ(ShownNumbers(table->Data()), Range(1, count));
        for (ChildFrame* frame : {graphFrame, tableFrame}) {
            const std::vector<Row> rows = ExportedRows(frame, c.xTitle);
            EXPECT_EQ(NumbersOf(rows), Range(1, count)) << frame->windowTitle().toStdString();
            for (const Row& row : rows) {
                const std::string x =
                    c.numberMode ? std::to_string(row.number) : timeOfDay(instantOf(row.number));
                EXPECT_NE(row.line.find(x), std::string::npos) << row.line;
            }
        }
    }
    EXPECT_TRUE(messages.Shown().empty());
}

} // namespace
