/*
 * Exercises the new-task, open-task, start-sequence, user-event and sequence-sheet dialogs against
 * a simulated monitor that is connected and identified before each test. SetUp scripts the
 * monitor's samples from a base one hour back, opens a task for the fixed serial, connects, and
 * attaches a hub recorder that counts measurement notices; TearDown detaches it before the base
 * teardown runs. Tests type and click as a user would. Refusals are read through Boxes, which
 * returns the recorded message ids and clears them. Results are read from the dialog, the
 * sequence, the measurement store or the event table.
 */
#include "ConnectionFixture.h"
#include "DataComboBox.h"
#include "DateEdit.h"
#include "FieldText.h"
#include "MeasRecord.h"
#include "MessageBoxSink.h"
#include "ModalEditFlag.h"
#include "NewTaskDlg.h"
#include "OpenTaskDlg.h"
#include "QtTestApplication.h"
#include "Recorders.h"
#include "SequenceSheet.h"
#include "StandardCommands.h"
#include "StartSequenceDlg.h"
#include "TimeEdit.h"
#include "UserEventDlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <map>

namespace {

// Used both for the task that SetUp opens and in the checks on serial labels and task lists.
constexpr const char* MonitorSerial = "T0001234";

// The task dialogs on a task of the simulated monitor, connected and identified.
class TaskDialogs : public ConnectionFixture {
protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        // Samples are numbered from one by the counter kept in the monitor state and stamped from
        // a base one hour before now. Both lambdas capture base by value because SetUp returns
        // before any sample is drawn.
        const std::time_t base = std::time(nullptr) - 3600;
        monitor.WithState([base](MonitorState& state) {
            state.sampleSource = [base](MonitorState& s) { return ScriptedSample(++s.sampleCounter, base); };
        });
        OpenNewTask(MonitorSerial);
        MakeConnection();
        // Fatal here, so that no test body runs without an identified monitor.
        ASSERT_TRUE(connection->EnsureConnected(false));
        hub().Attach(&codes);
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the recorder is detached before the base teardown.
        hub().Detach(&codes);
        ConnectionFixture::TearDown();
    }

    void Show(Dialog& dialog) {
        dialog.EnsureCreated();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    static void Click(QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    // Selecting everything first makes the typed text replace a line edit's content. Other
    // widgets, such as a plain text edit, get the text inserted at the cursor.
    static void Type(QWidget* edit, const QString& text) {
        edit->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(edit)) {
            line->selectAll();
        }
        QTest::keyClicks(edit, text);
    }
    // Types a local time into a date edit and a time edit as a user does: a click into each, then
    // each field selected with Shift and the arrows and typed over.
    static void TypeDateTime(QLineEdit* date, QLineEdit* time, std::time_t value) {
        const std::tm local = LocalFields(value);
        // The date fields are the two-digit year, the month counted from one, and the day. For
        // example, tm_year 124 gives 24 and tm_mon 0 gives month 01.
        TypeFields(date, {local.tm_year % 100, local.tm_mon + 1, local.tm_mday});
        TypeFields(time, {local.tm_hour, local.tm_min, local.tm_sec});
    }
    // Each field is taken to be two digits followed by one separator, so field n starts 3n
    // characters after Home. For example, the third field is reached by six Right presses; two
    // Shift+Right presses then select its digits, and the value typed over them is zero-padded to
    // two digits.
    static void TypeFields(QLineEdit* edit, const std::array<int, 3>& fields) {
        // A click first gives the edit the focus, as a user's click would, before the keys move
        // the cursor.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        for (std::size_t field = 0; field < fields.size(); ++field) {
            QTest::keyClick(edit, Qt::Key_Home);
            for (std::size_t step = 0; step < 3 * field; ++step) {
                QTest::keyClick(edit, Qt::Key_Right);
            }
            QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClicks(edit, QStringLiteral("%1").arg(fields[field], 2, 10, QLatin1Char('0')));
        }
    }
    std::vector<int> Boxes() {
        std::vector<int> ids = boxes.ShownIds();
        boxes.Clear();
        return ids;
    }

    // Reads the monitor's filter information (slow: the whole upload) and measures filter A.
    void ConfigureForMeasuring() {
        // Afterwards the sink's shown list is cleared so later counts start from zero. Filter 0 is
        // then measured with bank 0, and the sequence is tied to the monitor's serial.
        ASSERT_TRUE(connection->CheckFilterConfiguration(MonitorSerial));
        sink->shown.clear();
        sequence().SetFilterActive(0, true);
        sequence().SetActiveBank(0, 0);
        sequence().SetTaskSerialNum(MonitorSerial);
    }
    void StopMeasuring() {
        connection->Stop();
        // Waits until the connection is idle, so the test does not end with the monitor still
        // measuring.
        ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
    }

    // The user events stored at the time: (text, value).
    static std::vector<std::pair<std::string, float>> UserEventsAt(std::time_t time) {
        std::vector<std::pair<std::string, float>> found;
        CORecEvent events;
        // The filter string is set before Open so that the query applies it; only events of type 0
        // are read.
        events.m_strFilter = "[EventType] = 0";
        events.Open();
        for (; !events.IsEOF(); events.MoveNext()) {
            // Only exact time matches count, so an empty result means no such event is stored at
            // that time.
            if (events.m_EventTime == time) {
                found.emplace_back(events.m_EventText, events.m_FloatValue);
            }
        }
        return found;
    }

    // Declared before scopedBoxes, so it exists for the whole life of the scope that refers to it.
    RecordingMessageBoxSink boxes;
    ScopedMessageBoxSink scopedBoxes{boxes};
    HubRecorder codes;
};

TEST_F(TaskDialogs, NewTaskTakesOneTo254CharactersNotUsedByAnotherTask) {
    // Each refused description with the message id it has to raise: an empty text, 255 characters,
    // and the description of the task that is already open.
    const struct {
        QString description;
        int message;
    } refused[] = {
        {QString(), 137},
        {QString(255, QLatin1Char('x')), 145},
        {QStringLiteral("Connection test"), 217}, // the open task's description
    };
    CNewTaskDlg dialog;
    Show(dialog);
    EXPECT_EQ(dialog.Item<QLabel>(CNewTaskDlg::SerialText)->text(), QString::fromLatin1(MonitorSerial));
    auto* edit = dialog.Item<QLineEdit>(CNewTaskDlg::DescriptionEdit);
    for (const auto& entry : refused) {
        edit->setText(entry.description);
        // Return in the edit triggers OK. A refusal shows one box, keeps the dialog open and puts
        // the focus back on the edit.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(Boxes(), std::vector<int>{entry.message}) << entry.description.size();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(edit->hasFocus());
    }
    // 254 characters is accepted, one below the 255 that was refused.
    edit->setText(QString(254, QLatin1Char('y')));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(dialog.result(), DialogResult::Ok);
    EXPECT_EQ(dialog.GetDescription(), std::string(254, 'y'));

    CNewTaskDlg cancelled;
    Show(cancelled);
    Type(cancelled.Item(CNewTaskDlg::DescriptionEdit), QStringLiteral("Stack 3"));
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), DialogResult::Cancel);
    // A cancelled dialog reports an empty description even though text was typed.
    EXPECT_TRUE(cancelled.GetDescription().empty());
}

TEST_F(TaskDialogs, OpenTaskReturnsTheSerialOfTheSelectedTaskWhateverTheSorting) {
    // Registered out of alphabetical order, each with its own monitor.
    system().RegisterTask("ZEBRAAAA", "zebra run", "T0000003");
    system().RegisterTask("ALPHAAAA", "Alpha run", "T0000001");
    system().RegisterTask("MIDDLEAA", "middle run", "T0000002");
    COpenTaskDlg dialog(true);
    Show(dialog);
    auto* list = dialog.Item<QListWidget>(COpenTaskDlg::TaskList);
    // Four rows: the three tasks registered here plus the one SetUp opened, listed by description
    // rather than in the order they were registered.
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Alpha run"));
    QTest::keyClick(list, Qt::Key_Return);
    // Return with no row selected raises 139 and leaves the dialog open.
    EXPECT_EQ(Boxes(), std::vector<int>{139}) << "nothing selected";
    EXPECT_TRUE(dialog.isVisible());

    const struct {
        int row;
        const char* description;
        const char* serial;
    } rows[] = {{0, "Alpha run", "T0000001"}, {2, "middle run", "T0000002"}, {3, "zebra run", "T0000003"}};
    for (const auto& row : rows) {
        // Moving the current row updates the serial label to that task's monitor, whatever
        // position the sorting gave the task.
        list->setCurrentRow(row.row);
        EXPECT_EQ(dialog.Item<QLabel>(COpenTaskDlg::SerialText)->text(), QString::fromLatin1(row.serial));
    }
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), DialogResult::Ok);
    EXPECT_EQ(dialog.GetTask().description, "middle run");
    EXPECT_EQ(dialog.GetTask().name, "MIDDLEAA");
    EXPECT_EQ(dialog.GetTask().serial, "T0000002");
    // After OK the list is emptied, so the result has to be read through GetTask.
    EXPECT_EQ(list->count(), 0) << "the list is emptied";

    // Connected (not offline): only this monitor's tasks.
    COpenTaskDlg own(false);
    Show(own);
    auto* ownList = own.Item<QListWidget>(COpenTaskDlg::TaskList);
    ASSERT_EQ(ownList->count(), 1);
    EXPECT_EQ(ownList->item(0)->text(), QStringLiteral("Connection test"));
    // A click at the centre of the item's rectangle in the viewport selects the task; the double
    // click then opens it as OK.
    const QPoint onItem = ownList->visualItemRect(ownList->item(0)).center();
    QTest::mouseClick(ownList->viewport(), Qt::LeftButton, {}, onItem);
    QTest::mouseDClick(ownList->viewport(), Qt::LeftButton, {}, onItem);
    EXPECT_EQ(own.result(), DialogResult::Ok);
    EXPECT_EQ(own.GetTask().name, taskName);
    EXPECT_TRUE(boxes.Shown().empty());
}

// The Open dialog worked by keys alone, connected and working offline: on opening no row is
// current or selected and the serial is the connected monitor's (none offline); each arrow key
// selects the row it moves to, the first Down the first row, and the serial follows; Return or
// Enter opens the selected task.
TEST_F(TaskDialogs, OpenTaskIsWorkedByTheKeys) {
    system().RegisterTask("ALPHAAAA", "Alpha run", MonitorSerial);
    system().RegisterTask("BRAVOAAA", "bravo run", "T0000002"); // another monitor's
    // Each task's data-source name and serial, by description.
    const std::map<std::string, std::pair<std::string, std::string>> tasks = {
        {"Alpha run", {"ALPHAAAA", MonitorSerial}},
        {"bravo run", {"BRAVOAAA", "T0000002"}},
        {"Connection test", {taskName, MonitorSerial}},
    };
    // For each mode: whether it is offline, the serial label on opening, the expected rows, and
    // the key that opens. The connected mode leaves out the other monitor's task.
    const struct {
        bool offline;
        std::string serialOnOpening;
        std::vector<std::string> rows;
        Qt::Key open;
    } modes[] = {
        {false, MonitorSerial, {"Alpha run", "Connection test"}, Qt::Key_Return},
        {true, "", {"Alpha run", "bravo run", "Connection test"}, Qt::Key_Enter},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.offline ? "offline" : "connected");
        COpenTaskDlg dialog(mode.offline);
        Show(dialog);
        const auto* list = dialog.Item<QListWidget>(COpenTaskDlg::TaskList);
        const auto* serial = dialog.Item<QLabel>(COpenTaskDlg::SerialText);
        // Keys are sent to the dialog's window rather than to a widget, so they reach whatever has
        // the focus, as a user's keys would.
        const auto press = [&dialog](Qt::Key key) { QTest::keyClick(dialog.windowHandle(), key); };
        const auto selected = [list] {
            std::vector<std::string> texts;
            for (const QListWidgetItem* item : list->selectedItems()) {
                texts.push_back(item->text().toStdString());
            }
            return texts;
        };
        std::vector<std::string> rows;
        for (int row = 0; row < list->count(); ++row) {
            rows.push_back(list->item(row)->text().toStdString());
        }
        ASSERT_EQ(rows, mode.rows);
        EXPECT_TRUE(list->hasFocus());
        EXPECT_EQ(serial->text().toStdString(), mode.serialOnOpening);
        EXPECT_EQ(list->currentRow(), -1) << "no row has the focus frame";
        EXPECT_TRUE(selected().empty());
        press(Qt::Key_Return);
        // Return with nothing selected raises 139 and leaves the serial label as it was.
        EXPECT_EQ(Boxes(), std::vector<int>{139}) << "nothing selected";
        EXPECT_EQ(serial->text().toStdString(), mode.serialOnOpening);

        // Traced offline with three rows: Down 0, Down 1, Up 0, End 2, Up 1, Home 0. Connected
        // there are two rows, so End lands on 1 and the Up after it on 0.
        const int last = list->count() - 1;
        const std::pair<Qt::Key, int> steps[] = {{Qt::Key_Down, 0},      {Qt::Key_Down, 1},
                                                 {Qt::Key_Up, 0},        {Qt::Key_End, last},
                                                 {Qt::Key_Up, last - 1}, {Qt::Key_Home, 0}};
        for (const auto& [key, row] : steps) {
            press(key);
            const std::string& text = mode.rows[static_cast<std::size_t>(row)];
            EXPECT_EQ(selected(), std::vector<std::string>{text}) << QTest::toString(key);
            EXPECT_EQ(list->currentRow(), row) << QTest::toString(key);
            // The serial label follows the selection through the description-to-serial map.
            EXPECT_EQ(serial->text().toStdString(), tasks.at(text).second) << QTest::toString(key);
        }
        // From Home at row 0, one Down makes row 1 the chosen task; it is opened by Return when
        // connected and by Enter when offline.
        press(Qt::Key_Down);
        const std::string& chosen = mode.rows[1];
        press(mode.open);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(dialog.result(), DialogResult::Ok);
        EXPECT_EQ(dialog.GetTask().description, chosen);
        EXPECT_EQ(dialog.GetTask().name, tasks.at(chosen).first);
        EXPECT_EQ(dialog.GetTask().serial, tasks.at(chosen).second);
    }
}

TEST_F(TaskDialogs, StartRefusesStartAndStopTimesOutsideTheirWindows) {
    // A fixed now, passed to the dialog as its clock, makes every window boundary exact.
    const std::time_t now = 1'800'000'000;
    // From the table: a start 179 or 4000001 s ahead raises 228, and 180 passes. A stop needs at
    // least 240 and at most 4000000 s ahead, else 230. A stop equal to the start raises 228, and
    // one second later passes. With both too close, only 230 appears.
    const struct {
        int startAhead; // -1: "Now"
        int stopAhead;  // -1: "None"
        std::vector<int> messages;
    } cases[] =
        {
            {179, -1, {228}},     {180, -1, {}},     {-1, 239, {230}},     {-1, 240, {}},
            {-1, 4000001, {230}}, {-1, 4000000, {}}, {4000001, -1, {228}}, {600, 600, {228}},
            {100, 100, {230}}, // both out of range: only the stop is reported
            {600, 601, {}},
        };
    for (const auto& entry : cases) {
        std::vector<std::tuple<std::time_t, bool, std::time_t, bool>> started;
        // The dialog gets no parent, a callback that receives both times and whether each was set,
        // and the clock. Recording the callback shows whether a start was made and with which
        // times.
        CStartSequenceDlg dialog(
            nullptr,
            [&started](std::time_t start, bool startSet, std::time_t stop, bool stopSet) {
                started.emplace_back(start, startSet, stop, stopSet);
            },
            [now] { return now; });
        Show(dialog);
        auto setTime = [&dialog](int dateId, int timeId, std::time_t time) {
            dialog.Item<QLineEdit>(dateId)->setText(CDateEdit::DateText(time));
            dialog.Item<QLineEdit>(timeId)->setText(CTimeEdit::TimeText(time));
        };
        // Putting the focus into an edit chooses its time.
        if (entry.startAhead >= 0) {
            dialog.Item(CStartSequenceDlg::StartTime)->setFocus();
            setTime(CStartSequenceDlg::StartDate, CStartSequenceDlg::StartTime, now + entry.startAhead);
            EXPECT_TRUE(dialog.Item<QRadioButton>(CStartSequenceDlg::StartAt)->isChecked());
        }
        if (entry.stopAhead >= 0) {
            dialog.Item(CStartSequenceDlg::StopDate)->setFocus();
            setTime(CStartSequenceDlg::StopDate, CStartSequenceDlg::StopTime, now + entry.stopAhead);
            EXPECT_TRUE(dialog.Item<QRadioButton>(CStartSequenceDlg::StopAt)->isChecked());
            EXPECT_FALSE(dialog.Item<QRadioButton>(CStartSequenceDlg::StopNone)->isChecked());
        }
        // Return goes to the widget that has the focus, which is the edit chosen last, or the
        // dialog's default focus when both times are left at Now and None.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const std::string label = std::to_string(entry.startAhead) + " / " + std::to_string(entry.stopAhead);
        EXPECT_EQ(Boxes(), entry.messages) << label;
        if (!entry.messages.empty()) {
            EXPECT_TRUE(dialog.isVisible()) << label;
            EXPECT_TRUE(started.empty()) << label;
            // A refused case must not call the callback, so the remaining checks apply only to
            // accepted cases.
            continue;
        }
        EXPECT_EQ(dialog.result(), DialogResult::Ok) << label;
        ASSERT_EQ(started.size(), 1u) << label;
        const auto [start, startSet, stop, stopSet] = started[0];
        // A Now start (-1) is reported as now, still with startSet true. For example, {-1, 240}
        // gives start = now and stop = now + 240.
        EXPECT_EQ(start, now + std::max(entry.startAhead, 0)) << label;
        EXPECT_TRUE(startSet);
        EXPECT_EQ(stopSet, entry.stopAhead >= 0) << label;
        if (stopSet) {
            EXPECT_EQ(stop, now + entry.stopAhead) << label;
        }
    }

    // A time that is no time.
    CStartSequenceDlg bad(
        nullptr, [](std::time_t, bool, std::time_t, bool) { FAIL(); }, [now] { return now; });
    // The callback fails the test if it is ever reached, so the refusal has to stop the dialog
    // before any start.
    Show(bad);
    auto* time = bad.Item<QLineEdit>(CStartSequenceDlg::StartTime);
    time->setFocus();
    time->setText(QStringLiteral("25:00:00"));
    QTest::keyClick(time, Qt::Key_Return);
    // "25:00:00" raises 159 and leaves the focus in the time edit for correction.
    EXPECT_EQ(Boxes(), std::vector<int>{159});
    EXPECT_TRUE(time->hasFocus());
}

// A start typed into the edits, checked against the clock: 100 s ahead and a time already past
// are refused, 240 s ahead is a delayed start of the monitor connection at that time.
TEST_F(TaskDialogs, AStartTypedFarEnoughAheadIsADelayedStart) {
    CStartSequenceDlg dialog;
    Show(dialog);
    auto* date = dialog.Item<QLineEdit>(CStartSequenceDlg::StartDate);
    auto* time = dialog.Item<QLineEdit>(CStartSequenceDlg::StartTime);
    // Both 100 s ahead and 60 s in the past raise 228, keep the dialog open and leave the
    // connection idle.
    for (const int ahead : {100, -60}) {
        const std::time_t typed = std::time(nullptr) + ahead;
        TypeDateTime(date, time, typed);
        EXPECT_EQ(date->text(), CDateEdit::DateText(typed));
        EXPECT_EQ(time->text(), CTimeEdit::TimeText(typed));
        EXPECT_TRUE(dialog.Item<QRadioButton>(CStartSequenceDlg::StartAt)->isChecked());
        QTest::keyClick(time, Qt::Key_Return);
        EXPECT_EQ(Boxes(), std::vector<int>{228}) << ahead;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(connection->GetState(), MonitorConnection::Idle);
    }

    const std::time_t start = std::time(nullptr) + 240;
    TypeDateTime(date, time, start);
    QTest::keyClick(time, Qt::Key_Return);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(dialog.result(), DialogResult::Ok);
    // This dialog has no clock or callback passed in, and the accepted start leaves the connection
    // in a delayed start.
    EXPECT_EQ(connection->GetState(), MonitorConnection::DelayedStart);
    MeasRecord planned;
    planned.SetTime(start);
    // The expected status text is built by formatting the start through a measurement record.
    EXPECT_EQ(connection->GetStatusText(), "Delayed start at " + planned.GetTimeText());
    StopMeasuring();
}

// One test for the dialogs that need a measuring monitor, since reading its filter information
// takes long.
TEST_F(TaskDialogs, StartNowMeasuresWithTheEnteredDescriptionAndUserEventsGoToTheChosenMeasurement) {
    ConfigureForMeasuring();
    const std::string before = sequence().GetSequenceName();
    {
        CStartSequenceDlg dialog;
        Show(dialog);
        auto* name = dialog.Item<QLineEdit>(CStartSequenceDlg::NameEdit);
        EXPECT_EQ(name->text(), QString::fromStdString(before));
        Type(name, QStringLiteral("Night shift"));
        // Escape discards the typed name: the sequence name and the idle state stay as they were.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), DialogResult::Cancel);
    }
    EXPECT_EQ(sequence().GetSequenceName(), before);
    EXPECT_EQ(connection->GetState(), MonitorConnection::Idle);

    CStartSequenceDlg dialog;
    Show(dialog);
    EXPECT_TRUE(dialog.Item<QRadioButton>(CStartSequenceDlg::StartNow)->isChecked());
    EXPECT_TRUE(dialog.Item<QRadioButton>(CStartSequenceDlg::StopNone)->isChecked());
    Type(dialog.Item(CStartSequenceDlg::NameEdit), QStringLiteral("Night shift"));
    QTest::keyClick(dialog.Item(CStartSequenceDlg::NameEdit), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), DialogResult::Ok);
    EXPECT_EQ(sequence().GetSequenceName(), "Night shift");
    // OK with Start Now starts measuring; the first measurement notice shows the monitor is
    // active.
    ASSERT_TRUE(WaitFor([&] { return codes.measurements >= 1; }));
    EXPECT_EQ(connection->GetState(), MonitorConnection::Active);

    // A user event at the previous measurement.

    const MeasRecord last = MeasurementStore::GetLastStored();
    {
        // With a measurement stored, the dialog preselects the previous measurement and shows its
        // time in the label.
        CUserEventDlg dialog;
        Show(dialog);
        auto* previous = dialog.Item<QRadioButton>(CUserEventDlg::PreviousMeasurement);
        EXPECT_TRUE(previous->isChecked());
        EXPECT_EQ(
            previous->text(),
            QStringLiteral("&Previous Measurement (%1)").arg(QString::fromStdString(last.GetTimeText())));
        // The text is stored as a user event at that measurement's time; this is checked after
        // stopping.
        QTest::keyClicks(dialog.Item(CUserEventDlg::EventText), QStringLiteral("calibrated"));
        QTest::keyClick(&dialog, Qt::Key_Return);
    }

    // While measuring, the sequence sheet changes only the air pressure: it is sent to the
    // monitor, the old one goes with the next measurement, and nothing is written.
    system().SetPressureUnit(PressureUnit::KiloPascal);
    // The old pressure is kept to compare with the value of the event that the change queues.
    const float pressureBefore = sequence().GetSequenceAirPressure();
    // Clearing the received lines means the wait below sees only lines sent after the sheet's OK.
    monitor.ClearReceived();
    {
        COSequenceSheet sheet(sequence(), false);
        sheet.EnsureCreated();
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        // While measuring there is no Apply button and the interval edit is disabled.
        EXPECT_FALSE(sheet.ApplyButton()->isVisible());
        PropertyPage* page = sheet.Page(0);
        EXPECT_FALSE(page->Item(CSamplingPage::IntervalEdit)->isEnabled());
        Type(page->Item(CSamplingPage::AirPressureEdit), QStringLiteral("97.25"));
        QTest::keyClick(page->Item(CSamplingPage::AirPressureEdit), Qt::Key_Return);
        EXPECT_EQ(sheet.result(), DialogResult::Ok);
    }
    ASSERT_FALSE(GetMeasurementStore().GetPendingEvents().empty());
    // The change queues an air-pressure event that carries the previous pressure, to go with the
    // next measurement.
    const MeasEvent pressureEvent = GetMeasurementStore().GetPendingEvents().back();
    EXPECT_EQ(pressureEvent.GetEventType(), EventNewAirPressure);
    EXPECT_EQ(pressureEvent.GetText(), "New Air Pressure entered");
    EXPECT_FLOAT_EQ(pressureEvent.GetEventValue(), pressureBefore);
    EXPECT_FLOAT_EQ(sequence().GetSequenceAirPressure(), 97.25f);
    EXPECT_TRUE(monitor.WaitForLines(1, std::chrono::seconds(30)));
    EXPECT_TRUE(WaitFor([&] {
        for (const std::string& line : monitor.ReceivedLines()) {
            // rfind at position 0 is a prefix test: it matches a line that begins with "SE A_P,".
            if (line.rfind("SE A_P,", 0) == 0) {
                return true;
            }
        }
        return false;
    }));
    StopMeasuring();
    // After stopping, the event from the earlier dialog is stored as ("calibrated", 1) at the
    // previous measurement's time.
    EXPECT_EQ(UserEventsAt(last.GetTime()),
              (std::vector<std::pair<std::string, float>>{{"calibrated", 1.0f}}));

    // At the cursor, in number mode: the text there is offered and replaced.
    UserEventCursor cursor;
    // The cursor describes an open window with a data source in number mode, with both cursors on
    // the last measurement, whose record already carries the stored event.
    cursor.windowOpen = true;
    cursor.hasSource = true;
    cursor.numberMode = true;
    cursor.left = last;
    cursor.left.AddEvent(MeasEvent(EventUser, "calibrated", 1.0f));
    cursor.sameMeasurement = true;
    {
        // The dialog reads the cursor through this provider, so the test fixes what the dialog
        // sees.
        CUserEventDlg dialog(nullptr, [cursor] { return cursor; });
        Show(dialog);
        auto* atCursor = dialog.Item<QRadioButton>(CUserEventDlg::AtCursor);
        EXPECT_TRUE(atCursor->isChecked());
        EXPECT_EQ(atCursor->text(), QStringLiteral("At &Cursor Position (%1)").arg(last.GetNumber()));
        auto* text = dialog.Item<QPlainTextEdit>(CUserEventDlg::EventText);
        // The event text already at the cursor is offered; the typed text replaces it instead of
        // adding a second event.
        EXPECT_EQ(text->toPlainText(), QStringLiteral("calibrated"));
        QTest::keyClicks(text, QStringLiteral("span gas on"));
        QTest::keyClick(text, Qt::Key_Return);
    }
    // The event replaced at the cursor is stored with value 0 instead of 1.
    EXPECT_EQ(UserEventsAt(last.GetTime()),
              (std::vector<std::pair<std::string, float>>{{"span gas on", 0.0f}}));

    // Cursors on different measurements: the cursor choice is off.
    cursor.sameMeasurement = false;
    {
        // With the cursors on different measurements, the cursor choice is disabled and the next
        // measurement is preselected.
        CUserEventDlg dialog(nullptr, [cursor] { return cursor; });
        Show(dialog);
        EXPECT_FALSE(dialog.Item(CUserEventDlg::AtCursor)->isEnabled());
        EXPECT_TRUE(dialog.Item<QRadioButton>(CUserEventDlg::NextMeasurement)->isChecked());
        dialog.reject();
    }
    cursor.sameMeasurement = true;
    {
        CUserEventDlg dialog(nullptr, [cursor] { return cursor; }); // empty text: deleted
        Show(dialog);
        dialog.Item<QPlainTextEdit>(CUserEventDlg::EventText)->clear();
        // OK is clicked through the dialog's controls instead of pressing Return.
        Click(dialog.Controls().Item(DialogResult::Ok));
    }
    EXPECT_TRUE(UserEventsAt(last.GetTime()).empty());
}

TEST_F(TaskDialogs, UserEventGoesWithTheNextMeasurementUntilOneArrived) {
    {
        CUserEventDlg dialog;
        Show(dialog);
        // With no measurement stored yet, both the previous-measurement and the cursor choices are
        // disabled.
        EXPECT_FALSE(dialog.Item(CUserEventDlg::PreviousMeasurement)->isEnabled());
        EXPECT_FALSE(dialog.Item(CUserEventDlg::AtCursor)->isEnabled());
        EXPECT_TRUE(dialog.Item<QRadioButton>(CUserEventDlg::NextMeasurement)->isChecked());
        QTest::keyClicks(dialog.Item(CUserEventDlg::EventText), QStringLiteral("valve opened"));
        QTest::keyClick(dialog.Item(CUserEventDlg::EventText), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), DialogResult::Ok);
    }
    ASSERT_EQ(GetMeasurementStore().GetPendingEvents().size(), 1u);
    // The event waits in the pending list with value 2 until the next measurement arrives.
    EXPECT_EQ(GetMeasurementStore().GetPendingEvents()[0], MeasEvent(EventUser, "valve opened", 2.0f));
    {
        CUserEventDlg cancelled;
        Show(cancelled);
        QTest::keyClick(&cancelled, Qt::Key_Escape);
    }
    EXPECT_EQ(GetMeasurementStore().GetPendingEvents().size(), 1u) << "Cancel changes nothing";
    {
        CUserEventDlg dialog; // an empty text drops the pending event
        Show(dialog);
        QTest::keyClick(dialog.Item(CUserEventDlg::EventText), Qt::Key_Return);
    }
    EXPECT_TRUE(GetMeasurementStore().GetPendingEvents().empty());

    // A text longer than the event column takes is refused, pasted or typed, and nothing is kept;
    // the longest that fits goes with the next measurement.
    const struct {
        int characters;
        bool refused;
    } lengths[] = {{10'000, true}, {256, true}, {255, false}};
    for (const auto& length : lengths) {
        SCOPED_TRACE(length.characters);
        GetMeasurementStore().RemovePendingUserEvents();
        CUserEventDlg dialog;
        Show(dialog);
        auto* edit = dialog.Item<QPlainTextEdit>(CUserEventDlg::EventText);
        // The paste puts length−1 characters in at once, so the refusal has to catch pasted text
        // as well as typed text.
        QGuiApplication::clipboard()->setText(QString(length.characters - 1, QLatin1Char('n')));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("e"));
        QTest::keyClick(edit, Qt::Key_Return);
        if (length.refused) {
            EXPECT_EQ(Boxes(), std::vector<int>{145});
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(edit->hasFocus());
            EXPECT_TRUE(GetMeasurementStore().GetPendingEvents().empty());
            QTest::keyClick(&dialog, Qt::Key_Escape);
            EXPECT_TRUE(GetMeasurementStore().GetPendingEvents().empty());
        } else {
            EXPECT_TRUE(Boxes().empty());
            EXPECT_EQ(dialog.result(), DialogResult::Ok);
            ASSERT_EQ(GetMeasurementStore().GetPendingEvents().size(), 1u);
            EXPECT_EQ(GetMeasurementStore().GetPendingEvents()[0],
                      MeasEvent(EventUser, std::string(254, 'n') + "e", 2.0f));
        }
    }
    // Cleared so the pending list is empty again for the modal part.
    GetMeasurementStore().RemovePendingUserEvents();

    // The modal-edit flag is set while the dialog runs.
    int flagWhileOpen = -1;
    // The callback runs once the modal window is up: it reads the flag during the modal loop and
    // closes the window with Escape.
    AnswerNextModal([&flagWhileOpen](QWidget* window) {
        flagWhileOpen = GetModalEditFlag();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    CUserEventDlg modal;
    // DoModal returns Cancel after the Escape. The flag is 1 only while the dialog runs and back
    // to 0 afterwards.
    EXPECT_EQ(modal.DoModal(), DialogResult::Cancel);
    EXPECT_EQ(flagWhileOpen, 1);
    EXPECT_EQ(GetModalEditFlag(), 0);
}

} // namespace

namespace {

// "Reload Filter Info" reads the monitor's banks again (slow: the whole upload): the combos offer
// them and keep the bank each had selected, and the monitor's working values become those of the
// sequence's active banks.
TEST_F(TaskDialogs, ReloadFilterInfoKeepsTheChosenBanksAndTakesTheActiveBanksValues) {
    // Filter A uses bank 2 and filter B no bank, so the reload covers both cases.
    sequence().SetActiveBank(0, 2);
    sequence().SetActiveBank(1, SequenceSettings::NoBank);
    COSequenceSheet sheet(sequence(), false, nullptr, 1);
    Show(sheet);
    auto* page = dynamic_cast<CGasPage*>(sheet.Page(1));
    ASSERT_NE(page, nullptr);
    auto* comboA = dynamic_cast<CDataComboBox*>(page->Item(CGasPage::GasComboIds[0]));
    ASSERT_NE(comboA, nullptr);
    EXPECT_EQ(comboA->count(), 0) << "no filter information yet";
    Click(page->Item(CGasPage::ReloadButton));
    // Before the reload the combo is empty; the reload fills filter A's combo with five entries.
    ASSERT_EQ(comboA->count(), 5);
    const GasMonitor& monitor = connection->GetMonitor();
    const CalibrationValues& working = monitor.GetCalibrationValues();
    // The working values take the span factor of bank 2; bank 3's differs, so the match is not by
    // chance.
    EXPECT_EQ(working.banks[0].spanFactor1, monitor.Bank(0, 2).spanFactor1) << "the sequence's bank";
    EXPECT_NE(monitor.Bank(0, 2).spanFactor1, monitor.Bank(0, 3).spanFactor1);
    EXPECT_EQ(working.banks[1].spanFactor1, NoValue) << "a filter without a bank takes nothing";
    EXPECT_EQ(working.water.spanFactor, monitor.Water().calibration.spanFactor);

    // The combos are filled again as after a reload: each keeps its bank, not its place.
    comboA->setFocus();
    // End then Up selects the second-to-last of the five entries, whose data is 3.
    QTest::keyClick(comboA, Qt::Key_End);
    QTest::keyClick(comboA, Qt::Key_Up);
    ASSERT_EQ(comboA->GetSelData(), 3);
    // Removing item 0 moves that entry to index 2. After the refill the selection is still data 3,
    // so it follows the bank and not the index.
    comboA->removeItem(0);
    page->FillGasCombos();
    EXPECT_EQ(comboA->GetSelData(), 3);
    sheet.reject();
    // Neither the reload nor the reject showed a message box.
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
