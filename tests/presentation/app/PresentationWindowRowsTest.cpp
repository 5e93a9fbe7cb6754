#include "NumView.h"
#include "PresentationAppFixture.h"
#include "WaitWithEvents.h"
#include "XAxisRangePage.h"
#include "ZoneScope.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <ctime>
#include <fstream>
#include <map>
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

    // Instants from first on, spacing seconds apart.
    static std::vector<std::time_t> Instants(std::time_t first, int spacing, int count) {
        std::vector<std::time_t> instants;
        for (int i = 0; i < count; ++i) {
            instants.push_back(first + static_cast<std::time_t>(spacing) * i);
        }
        return instants;
    }

    // The numbers of the measurements measured from `from` to `to`.
    static std::vector<int> MeasuredWithin(const std::vector<std::time_t>& instants, std::time_t from,
                                           std::time_t to) {
        std::vector<int> numbers;
        for (std::size_t i = 0; i < instants.size(); ++i) {
            if (from <= instants[i] && instants[i] <= to) {
                numbers.push_back(static_cast<int>(i) + 1);
            }
        }
        return numbers;
    }

    static std::string ClockText(std::time_t instant) { return FormatLocalTime(instant, "%H:%M:%S"); }

    // A task measured at the instants (measurement n at instants[n - 1], filter A 10 ppm times n)
    // in sequences ending at the given numbers, each with its start and stop event, with the user
    // event "Marked n" at each of the numbers given, and the next sequence prepared.
    TaskListEntry MakeMeasuredTask(const std::string& description, const std::vector<std::time_t>& instants,
                                   const std::vector<int>& sequenceEnds,
                                   const std::vector<int>& marked = {}) {
        const std::string name = system().CreateTaskDatabase(description, "SN-0815");
        SequenceSettings& sequence = GetCurrentSequence().Settings();
        sequence.LoadTaskSequence();
        sequence.SetTaskSerialNum("SN-0815");
        sequence.SetActiveBank(0, 0);
        sequence.SetFilterActive(0, true);
        sequence.LockFilter(0, true);
        sequence.SetFilterGasName(0, "Methane");
        sequence.SetFilterMolWeight(0, 16.0f);
        {
            CORecMeas meas;
            meas.Open(CRecordset::dynaset);
            for (std::size_t i = 0; i < instants.size(); ++i) {
                meas.AddNew();
                meas.m_MeasTime = instants[i];
                meas.m_MeasNo = static_cast<std::int32_t>(i) + 1;
                meas.m_FilterValues.fill(NoValue);
                meas.m_FilterValues[0] = 10.0f * static_cast<float>(i + 1);
                meas.Update();
            }
        }
        CORecEvent events;
        int first = 1;
        for (const int last : sequenceEnds) {
            sequence.SetFirstMeasNo(first);
            sequence.SetFirstMeasTime(instants[static_cast<std::size_t>(first - 1)]);
            sequence.SetLastMeasNo(last);
            sequence.SetLastMeasTime(instants[static_cast<std::size_t>(last - 1)]);
            sequence.SaveSequence();
            sequence.AppendSequence();
            events.WriteEventText(instants[static_cast<std::size_t>(first - 1)], "Measurement task started",
                                  EventSequenceStarted, 0.0f);
            events.WriteEventText(instants[static_cast<std::size_t>(last - 1)], "Measurement task stopped",
                                  EventSequenceStopped, 0.0f);
            first = last + 1;
        }
        for (const int number : marked) {
            events.WriteEventText(instants[static_cast<std::size_t>(number - 1)],
                                  "Marked " + std::to_string(number), EventUser, 0.0f);
        }
        events.Close();
        sequence.CloseTaskSequence();
        system().CloseTaskConnection();
        system().SetTaskName({});
        return {description, name, "SN-0815"};
    }

    // The graph's x of each measurement it shows never falls as the numbers rise.
    void ExpectGraphRunsForward() {
        const WindowData& data = graph->Data();
        for (std::size_t i = 1; i < data.CachedRecords(); ++i) {
            EXPECT_LE(graph->RecordX(data.CachedRecord(i - 1)), graph->RecordX(data.CachedRecord(i)))
                << "measurement " << data.CachedRecord(i).GetNumber();
        }
    }

    // The types of the events each measurement of the window carries, by number (those without
    // events left out).
    static std::map<int, std::vector<int>> EventsShown(const WindowData& data) {
        std::map<int, std::vector<int>> shown;
        for (std::size_t i = 0; i < data.CachedRecords(); ++i) {
            const MeasRecord& record = data.CachedRecord(i);
            for (const MeasEvent& event : record.Events()) {
                shown[record.GetNumber()].push_back(event.GetEventType());
            }
        }
        return shown;
    }

    // Edit > Window Properties... on the active window; the sheet's Interval page is set by `act`
    // and taken with OK. False when the sheet refused it (and was cancelled).
    bool SetRangeInSheet(ChildFrame* frame, const ModalAnswer::Action& act) {
        frame->ActivateFrame();
        QCoreApplication::processEvents();
        CSplashWindow::HideSplashScreen();
        ModalAnswer sheet;
        sheet.Expect(true, act);
        EXPECT_TRUE(PickMenuItem(*app->GetMainFrame(), QStringLiteral("Edit"),
                                 QStringLiteral("Window Properties..."), MenuWay::Keys));
        sheet.Stop();
        Settle();
        return sheet.Refused() == 0;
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

// Tasks measured every five minutes in Berlin across the night summer time ends (the clock goes
// back from 03:00 to 02:00, so the measurements of 02:00 to 03:00 are stored with the same times
// twice), the night it begins (the clock goes on from 02:00 to 03:00) and midnight. Each range of
// times shows, draws and exports exactly the measurements measured in it, in the order measured,
// and the graph never runs backwards.
TEST_F(PresentationWindowRowsTest, ARangeOfTimesHoldsTheMeasurementsMeasuredInIt) {
    const ZoneScope zone("Europe/Berlin");
    constexpr int spacing = 300;
    constexpr std::time_t autumn = 1729986300;   // 2024-10-27 01:45:00 summer time
    constexpr std::time_t spring = 1711845000;   // 2024-03-31 01:30:00 winter time
    constexpr std::time_t midnight = 1714599000; // 2024-05-01 23:30:00
    const auto at = [](std::time_t first, int minutes) {
        return first + 60 * static_cast<std::time_t>(minutes);
    };
    ASSERT_EQ(ClockText(at(autumn, 15)), "02:00:00");
    ASSERT_EQ(ClockText(at(autumn, 75)), "02:00:00");
    ASSERT_EQ(ClockText(at(spring, 30)), "03:00:00");
    struct Range {
        const char* name;
        std::time_t from, to;
    };
    struct Task {
        const char* name;
        std::vector<std::time_t> instants;
        std::vector<Range> ranges;
        TaskListEntry entry;
    };
    std::vector<Task> tasks = {
        {"autumn",
         Instants(autumn, spacing, 36),
         {
             {"before the repeated hour", at(autumn, -5), at(autumn, 13)},
             {"inside its first pass", at(autumn, 25), at(autumn, 45)},
             {"from its first pass into its second", at(autumn, 45), at(autumn, 85)},
             {"02:30 to 03:10", at(autumn, 45), at(autumn, 145)},
             {"inside its second pass", at(autumn, 80), at(autumn, 100)},
             {"from its second pass on", at(autumn, 125), at(autumn, 155)},
             {"after it", at(autumn, 140), at(autumn, 175)},
         },
         {}},
        {"spring",
         Instants(spring, spacing, 24),
         {
             {"before the skipped hour", spring, at(spring, 25)},
             {"across it", at(spring, 20), at(spring, 40)},
             {"after it", at(spring, 30), at(spring, 60)},
         },
         {}},
        {"midnight",
         Instants(midnight, spacing, 24),
         {{"across midnight", at(midnight, 20), at(midnight, 40)}},
         {}},
    };
    StartApp();
    for (Task& task : tasks) {
        task.entry = MakeMeasuredTask(std::string("Measured at ") + task.name, task.instants,
                                      {static_cast<int>(task.instants.size())});
    }
    for (const Task& task : tasks) {
        SCOPED_TRACE(task.name);
        OpenInTwoWindows(task.entry);
        for (const Range& range : task.ranges) {
            SCOPED_TRACE(range.name);
            const std::vector<int> measured = MeasuredWithin(task.instants, range.from, range.to);
            ShowRange(false, range.from, range.to);
            table->Data().ReadAll();
            EXPECT_EQ(ShownNumbers(graph->Data()), measured);
            EXPECT_EQ(ShownNumbers(table->Data()), measured);
            ExpectGraphRunsForward();
            const std::vector<Row> rows = ExportedRows(tableFrame, "\"Time\"");
            EXPECT_EQ(NumbersOf(rows), measured);
            for (const Row& row : rows) {
                const std::string clock = ClockText(task.instants[static_cast<std::size_t>(row.number - 1)]);
                EXPECT_NE(row.line.find(clock), std::string::npos) << row.line;
            }
        }
    }
    EXPECT_TRUE(messages.Shown().empty());
}

// A task measured every five minutes from 01:45 summer time on the night summer time ends, in
// three sequences: 1 to 3, 4 (02:00) to 19 (02:15 of the repeated hour) and 20 (02:20 of the
// repeated hour) to 24 (02:40 of it), with a user event at 8 (02:20 of the first pass). Its new
// window starts on the whole task, "Sequence 2" is a legal range of its own measurements, End
// ends the range at the last measurement, and each event shows at the measurement it was stored
// with.
TEST_F(PresentationWindowRowsTest, TheWholeTaskItsSequencesItsEndAndItsEventsFollowTheOrderMeasured) {
    const ZoneScope zone("Europe/Berlin");
    const std::vector<std::time_t> instants = Instants(1729986300, 300, 24);
    ASSERT_EQ(ClockText(instants[7]), "02:20:00");
    ASSERT_EQ(ClockText(instants[19]), "02:20:00");
    StartApp();
    const TaskListEntry task = MakeMeasuredTask("Three sequences", instants, {3, 19, 24}, {8});
    // The new graphic window's sheet starts on "(All)": OK.
    OpenTask(task, true);
    graphFrame = FramesOf(Tpl::Graphic).front();
    graph = ViewOf<CGraphView>(graphFrame);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Settings().GetRangeFirstTime(), instants.front());
    EXPECT_EQ(graph->Settings().GetRangeLastTime(), instants.back());
    EXPECT_EQ(ShownNumbers(graph->Data()), Range(1, 24));
    ExpectGraphRunsForward();
    using Shown = std::map<int, std::vector<int>>;
    EXPECT_EQ(EventsShown(graph->Data()), (Shown{{1, {EventSequenceStarted}},
                                                 {3, {EventSequenceStopped}},
                                                 {4, {EventSequenceStarted}},
                                                 {8, {EventUser}},
                                                 {19, {EventSequenceStopped}},
                                                 {20, {EventSequenceStarted}},
                                                 {24, {EventSequenceStopped}}}));

    // "Sequence 2", chosen by keyboard in the Interval page.
    EXPECT_TRUE(SetRangeInSheet(graphFrame, [](QWidget& sheet) {
        QComboBox* sequences = nullptr;
        for (QComboBox* combo : sheet.findChildren<QComboBox*>()) {
            if (combo->count() > 0 && combo->itemText(0) == QStringLiteral("(All)")) {
                sequences = combo;
            }
        }
        ASSERT_NE(sequences, nullptr);
        sequences->setFocus();
        QTest::keyClick(sequences, Qt::Key_Home);
        QTest::keyClick(sequences, Qt::Key_Down);
        QTest::keyClick(sequences, Qt::Key_Down);
        ASSERT_EQ(sequences->currentText(), QStringLiteral("Sequence 2"));
    }));
    EXPECT_EQ(graph->Settings().GetRangeFirstTime(), instants[3]);
    EXPECT_EQ(graph->Settings().GetRangeLastTime(), instants[18]);
    EXPECT_EQ(ShownNumbers(graph->Data()), Range(4, 19));
    ExpectGraphRunsForward();

    // End: the span stays, the range ends at the last measurement.
    graphFrame->ActivateFrame();
    QCoreApplication::processEvents();
    QTest::keyClick(graph, Qt::Key_End);
    Settle();
    EXPECT_EQ(graph->Settings().GetRangeLastTime(), instants.back());
    EXPECT_EQ(graph->Settings().GetRangeFirstTime(), instants.back() - (instants[18] - instants[3]));
    const std::vector<int> ending = Range(9, 24);
    EXPECT_EQ(ShownNumbers(graph->Data()), ending);
    ExpectGraphRunsForward();
    const WindowData& data = graph->Data();
    ASSERT_GT(data.CachedRecords(), 1u);
    EXPECT_EQ(graph->RecordX(data.CachedRecord(0)), 0);
    EXPECT_EQ(graph->RecordX(data.CachedRecord(data.CachedRecords() - 1)), graph->PlotRect().width());
    EXPECT_TRUE(messages.Shown().empty());
}

// A task whose second sequence was measured after the PC's clock had been set back: measurements
// 1 to 10 at 10:00 to 10:09, 11 to 20 at 09:55:30 to 10:04:30. The range from 10:02 to 10:20,
// typed into each window's Interval page, shows 3 to 10 and 18 to 20. A click on a row of the
// numeric window, or on a measurement in the graph, puts both cursors on that measurement, and a
// user event at the cursor is stored at its time.
TEST_F(PresentationWindowRowsTest,
       AClickAndAUserEventAtTheCursorTakeTheMeasurementClickedWhereTheTimesGoBack) {
    std::vector<std::time_t> instants = Instants(TimeOf(1), 60, 10);
    for (const std::time_t instant : Instants(TimeOf(1) - 270, 60, 10)) {
        instants.push_back(instant);
    }
    StartApp();
    const TaskListEntry task = MakeMeasuredTask("Clock set back", instants, {10, 20});
    OpenInTwoWindows(task);
    Pick("Window", "Cursor Values");
    Settle();
    for (ChildFrame* frame : {tableFrame, graphFrame}) {
        EXPECT_TRUE(SetRangeInSheet(frame, [](QWidget& sheet) {
            for (QRadioButton* radio : sheet.findChildren<QRadioButton*>()) {
                if (radio->text() == QStringLiteral("&Time")) {
                    radio->setChecked(true);
                }
            }
            const COXAxisRangePage* page = nullptr;
            for (QWidget* widget : sheet.findChildren<QWidget*>()) {
                page = page != nullptr ? page : dynamic_cast<const COXAxisRangePage*>(widget);
            }
            ASSERT_NE(page, nullptr);
            page->Item<QLineEdit>(COXAxisRangePage::FromDate)->setText(QStringLiteral("24-05-01"));
            page->Item<QLineEdit>(COXAxisRangePage::FromTime)->setText(QStringLiteral("10:02:00"));
            page->Item<QLineEdit>(COXAxisRangePage::ToDate)->setText(QStringLiteral("24-05-01"));
            page->Item<QLineEdit>(COXAxisRangePage::ToTime)->setText(QStringLiteral("10:20:00"));
        }));
    }
    std::vector<int> shown = Range(3, 10);
    for (const int number : {18, 19, 20}) {
        shown.push_back(number);
    }
    table->Data().ReadAll();
    ASSERT_EQ(ShownNumbers(table->Data()), shown);
    ASSERT_EQ(ShownNumbers(graph->Data()), shown);

    const auto expectCursorsOn = [&](const WindowSettings& settings, int number) {
        EXPECT_EQ(settings.GetCursorFrom(), number);
        EXPECT_EQ(settings.GetCursorTo(), number);
        const MeasRecord cursor = CursorSourceInstance().GetLeftCursor();
        EXPECT_EQ(cursor.GetNumber(), number);
        EXPECT_EQ(cursor.GetTime(), instants[static_cast<std::size_t>(number - 1)]);
    };
    // A press and a release in the main window, on a point of a window's viewport.
    MainFrame& frame = *app->GetMainFrame();
    const auto click = [&frame](QWidget& viewport, QPoint point) {
        const QPoint at = viewport.mapTo(&frame, point);
        QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, at);
    };
    const auto clickRow = [&](std::size_t row) {
        const int h = table->RowHeight();
        const int y = h * (static_cast<int>(row) + 3) - 3;
        table->ScrollToPosition(QPoint(0, std::max(0, y - table->ClientSize().height() / 2)));
        table->ForgetActivation();
        click(*table->viewport(), QPoint(10, y - table->ScrollPosition().y()));
    };
    // The main window back in front after the sheets, the table active.
    frame.activateWindow();
    tableFrame->ActivateFrame();
    ASSERT_TRUE(WaitWithEvents([this] { return QApplication::focusWidget() == table; }));
    for (std::size_t row = 0; row < shown.size(); ++row) {
        SCOPED_TRACE(shown[row]);
        clickRow(row);
        expectCursorsOn(table->Settings(), shown[row]);
    }

    // Edit > User Event... on measurement 19, clicked in the table.
    clickRow(9);
    ModalAnswer dialog;
    dialog.Expect(true, [](QWidget& box) {
        box.findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("valve opened"));
    });
    Pick("Edit", "User Event...");
    EXPECT_EQ(dialog.Captions(), (std::vector<QString>{QStringLiteral("Insert User Event")}));
    {
        CORecEvent events;
        events.m_strFilter = "[EventType] = 0";
        events.Open(CRecordset::snapshot);
        ASSERT_FALSE(events.IsEOF());
        EXPECT_EQ(events.m_EventText, "valve opened");
        EXPECT_EQ(events.m_EventTime, instants[18]);
    }

    frame.activateWindow();
    graphFrame->ActivateFrame();
    ASSERT_TRUE(WaitWithEvents([this] { return QApplication::focusWidget() == graph; }));
    for (const int number : shown) {
        SCOPED_TRACE(number);
        const MeasRecord& record = graph->Data().CachedRecord(
            static_cast<std::size_t>(std::find(shown.begin(), shown.end(), number) - shown.begin()));
        const QPoint point =
            QPoint(graph->PlotRect().left() + graph->RecordX(record), graph->PlotRect().center().y()) -
            graph->ScrollPosition();
        graph->SetActivationTime({});
        click(*graph->viewport(), point);
        expectCursorsOn(graph->Settings(), number);
    }
    EXPECT_TRUE(messages.Shown().empty());
}

} // namespace
