#include "AlarmListBox.h"
#include "AlarmsPage.h"
#include "AlarmsView.h"
#include "CursorView.h"
#include "MdiWindowUser.h"
#include "NumView.h"
#include "NumericRowClick.h"
#include "OnlineSessionFixture.h"
#include "SamplingPage.h"
#include "SequenceEndWitness.h"
#include "SimCommandSet.h"
#include "StoredWindowTypes.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <optional>

namespace {

namespace Std = StandardCommand;

constexpr int StartEvent = 5;
constexpr int StopEvent = 6;
constexpr int AirPressureEvent = 1;
constexpr int MainMenu = 128;
constexpr std::chrono::milliseconds SlowReply{150};
constexpr int SlowReplies = 12;

// File > Close while the task measures asks once to stop the measurement, whichever window is
// active. Cancel keeps every window and the sequence running. OK stops the sequence as Stop does
// (one stop event; the measured sequence closed and one prepared after it, which a later Open
// does not add to), stores the task's windows and closes every one of them.
TEST_F(OnlineSession, FileCloseWhileMeasuringAsksOnceThenStopsAndClosesEveryWindow) {
    StartProgram();
    NewTask(QStringLiteral("Closing"));
    MeasureFilterA();
    StartNow();
    Pick(QStringLiteral("Window"), QStringLiteral("New Numeric Window"));
    Pick(QStringLiteral("Window"), QStringLiteral("Cursor Values"));
    const std::vector<int> kinds = {OnlineTemplate::Graphic, OnlineTemplate::Numeric,
                                    OnlineTemplate::CursorValues};
    ASSERT_EQ(Kinds(), kinds);
    messages.Clear();

    messages.QueueAnswer(DialogResult::Cancel);
    Pick(QStringLiteral("File"), QStringLiteral("Close"));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
    EXPECT_EQ(Kinds(), kinds);
    EXPECT_TRUE(system().IsTaskOpen());
    EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::Active);
    const int measured = GetCurrentSequence().Settings().GetLastMeasNo();
    EXPECT_TRUE(WaitWithEvents([&] { return GetCurrentSequence().Settings().GetLastMeasNo() > measured; }))
        << "still measuring";
    EXPECT_TRUE(Events(StopEvent).empty());

    messages.Clear();
    messages.QueueAnswer(DialogResult::Ok);
    Pick(QStringLiteral("File"), QStringLiteral("Close"));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
    EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::Idle);
    EXPECT_TRUE(Kinds().empty());
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(Main().CurrentMenuId(), MainMenu);
    const int last = GetCurrentSequence().Settings().GetLastMeasNo();
    EXPECT_EQ(EventTexts(StartEvent).size(), 1u);
    EXPECT_EQ(EventTexts(StopEvent), std::vector<std::string>{"Measurement task stopped"});
    const std::vector<std::pair<int, int>> closed = {{1, last}, {1, last}};
    EXPECT_EQ(SequenceNumbers(), closed) << "the measured sequence and the one prepared after it";
    EXPECT_EQ(StoredWindowTypes(),
              (std::vector<int>{StoredType::Numeric, StoredType::Graphic, StoredType::CursorValues}));

    OpenTask(QStringLiteral("Closing"));
    EXPECT_EQ(SequenceNumbers(), closed) << "opening adds no sequence";
    EXPECT_EQ(EventTexts(StopEvent).size(), 1u);
    EXPECT_EQ(Kinds(), kinds);
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
}

// Not measuring, File > Close asks nothing: it stores the task's windows and closes every one of
// them. Opening the task again brings the same windows back, each at its place.
TEST_F(OnlineSession, FileCloseWhileIdleClosesEveryWindowAndOpenBringsThemBack) {
    StartProgram();
    NewTask(QStringLiteral("Layout"));
    Pick(QStringLiteral("Window"), QStringLiteral("New Numeric Window"));
    Pick(QStringLiteral("Window"), QStringLiteral("Measurement Status"));
    Pick(QStringLiteral("Window"), QStringLiteral("Alarm Status"));
    Pick(QStringLiteral("Window"), QStringLiteral("Cursor Values"));
    std::map<int, ChildFrame*> frames = Frames();
    ASSERT_EQ(frames.size(), 5u);
    frames[OnlineTemplate::Graphic]->setGeometry(10, 20, 330, 220);
    frames[OnlineTemplate::Numeric]->setGeometry(60, 50, 280, 200);
    frames[OnlineTemplate::Status]->move(40, 90);
    frames[OnlineTemplate::Alarms]->move(90, 30);
    frames[OnlineTemplate::CursorValues]->move(120, 70);
    const std::map<int, QRect> placed = Placements();
    messages.Clear();

    Pick(QStringLiteral("File"), QStringLiteral("Close"), MenuWay::Mouse);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(Kinds().empty());
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(Main().CurrentMenuId(), MainMenu);
    EXPECT_EQ(StoredWindowTypes(),
              (std::vector<int>{StoredType::Numeric, StoredType::Graphic, StoredType::MeasurementStatus,
                                StoredType::AlarmStatus, StoredType::CursorValues}));

    OpenTask(QStringLiteral("Layout"));
    EXPECT_EQ(Placements(), placed);
    EXPECT_TRUE(messages.Shown().empty());
}

// A window's close box, and Ctrl+F4, close that window alone, also while the task measures, and
// ask nothing. The task's last window closes the task as File > Close does: while measuring it
// asks first, and Cancel keeps it; not measuring, that window is stored for the next opening.
TEST_F(OnlineSession, TheCloseBoxClosesOneWindowAndTheLastOneClosesTheTask) {
    StartProgram();
    NewTask(QStringLiteral("Boxes"));
    MeasureFilterA();
    StartNow();
    Pick(QStringLiteral("Window"), QStringLiteral("New Numeric Window"));
    Pick(QStringLiteral("Window"), QStringLiteral("Cursor Values"));
    std::map<int, ChildFrame*> frames = Frames();
    ASSERT_EQ(frames.size(), 3u);
    messages.Clear();

    ASSERT_TRUE(CloseMdiWindow(*frames[OnlineTemplate::Numeric], CloseWay::CloseBox));
    EXPECT_EQ(Kinds(), (std::vector<int>{OnlineTemplate::Graphic, OnlineTemplate::CursorValues}));
    ASSERT_TRUE(CloseMdiWindow(*frames[OnlineTemplate::CursorValues], CloseWay::CtrlF4));
    EXPECT_EQ(Kinds(), std::vector<int>{OnlineTemplate::Graphic});
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::Active);
    EXPECT_TRUE(system().IsTaskOpen());

    messages.QueueAnswer(DialogResult::Cancel);
    ASSERT_TRUE(CloseMdiWindow(*frames[OnlineTemplate::Graphic], CloseWay::CloseBox));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
    EXPECT_EQ(Kinds(), std::vector<int>{OnlineTemplate::Graphic});
    EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::Active);
    EXPECT_TRUE(system().IsTaskOpen());

    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    frames[OnlineTemplate::Graphic]->setGeometry(20, 30, 320, 210);
    const std::map<int, QRect> placed = Placements();
    messages.Clear();
    ASSERT_TRUE(CloseMdiWindow(*frames[OnlineTemplate::Graphic], CloseWay::CtrlF4));
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(Kinds().empty());
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(StoredWindowTypes(), std::vector<int>{StoredType::Graphic});

    OpenTask(QStringLiteral("Boxes"));
    EXPECT_EQ(Placements(), placed);
}

// Exit while measuring asks to stop the measurement. OK stops the sequence while the window stays
// shown under the wait cursor; the window's close button meanwhile starts no second stop. The
// window closes once the sequence has ended: one stop sent, one stop event, one prepared sequence.
TEST_F(OnlineSession, ExitWhileMeasuringStopsTheSequenceBeforeTheWindowCloses) {
    StartProgram();
    NewTask(QStringLiteral("Exit"));
    MeasureFilterA();
    StartNow();
    messages.Clear();
    monitor.ClearReceived();
    SequenceEndWitness atEnd(Main());

    // The close button is pressed as the sequence ends, before the window has closed.
    std::optional<bool> closedWhileStopping;
    atEnd.atTheEnd = [&] { closedWhileStopping = Main().close(); };

    messages.QueueAnswer(DialogResult::Ok);
    Pick(QStringLiteral("File"), QStringLiteral("Exit"));
    ASSERT_TRUE(WaitWithEvents([&] { return !Main().isVisible(); }));
    EXPECT_EQ(closedWhileStopping, std::optional<bool>(false)) << "the close button while stopping";

    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
    EXPECT_EQ(atEnd.ends, 1);
    EXPECT_TRUE(atEnd.windowShown);
    EXPECT_TRUE(atEnd.waitCursor);
    EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::Idle);
    const std::vector<std::string> received = monitor.ReceivedLines();
    EXPECT_EQ(std::count(received.begin(), received.end(), "STOP_M"), 1);
    const int last = GetCurrentSequence().Settings().GetLastMeasNo();
    EXPECT_EQ(EventTexts(StopEvent).size(), 1u);
    EXPECT_EQ(SequenceNumbers(), (std::vector<std::pair<int, int>>{{1, last}, {1, last}}));
}

// Opening a task while measuring asks to stop the measurement; with OK the sequence ends in its
// own task before the chosen task is loaded. Reopening the measured task leaves it with its
// sequence and one prepared sequence; a new task made while measuring gets nothing of the old one.
TEST_F(OnlineSession, NewOrOpenWhileMeasuringEndsTheSequenceInItsOwnTask) {
    StartProgram();
    NewTask(QStringLiteral("First"));
    MeasureFilterA();
    StartNow();
    messages.Clear();

    // The monitor answers slowly: the stop takes longer than choosing the task.
    monitor.InjectFault(SimFault::Slow(SlowReply, SlowReplies));
    messages.QueueAnswer(DialogResult::Ok);
    OpenTask(QStringLiteral("First"));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
    EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::Idle);
    const int first = GetCurrentSequence().Settings().GetLastMeasNo();
    EXPECT_EQ(SequenceNumbers(), (std::vector<std::pair<int, int>>{{1, first}, {1, first}}));
    EXPECT_EQ(EventTexts(StopEvent).size(), 1u);

    StartNow();
    messages.Clear();
    monitor.InjectFault(SimFault::Slow(SlowReply, SlowReplies));
    messages.QueueAnswer(DialogResult::Ok);
    NewTask(QStringLiteral("Second"));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{167});
    EXPECT_EQ(SequenceNumbers(), (std::vector<std::pair<int, int>>{{0, 0}}))
        << "the new task's own sequence only";
    EXPECT_TRUE(Events(StopEvent).empty());

    OpenTask(QStringLiteral("First"));
    const int second = GetCurrentSequence().Settings().GetLastMeasNo();
    EXPECT_GT(second, first);
    EXPECT_EQ(SequenceNumbers(),
              (std::vector<std::pair<int, int>>{{1, first}, {first + 1, second}, {first + 1, second}}));
    EXPECT_EQ(EventTexts(StopEvent).size(), 2u);
}

// OK on the sheet while measuring takes only the air pressure: an alarm that fired and latched
// while the sheet was open stays latched and listed in the Alarm Status window.
TEST_F(OnlineSession, OkOnTheSheetWhileMeasuringKeepsAnAlarmThatLatchedMeanwhile) {
    static std::atomic<float> level{500.0f};
    level = 500.0f;
    monitor.WithState([](MonitorState& state) {
        state.sampleSource = [](MonitorState& s) {
            SimMeasurement sample = DefaultSample(s, std::time(nullptr));
            sample.filters[0].value = level.load();
            return sample;
        };
    });
    StartProgram();
    NewTask(QStringLiteral("Alarms"));
    MeasureFilterA();
    // An upper limit of 1000 on filter A.
    Answer([](QWidget* modal) {
        auto* sheet = dynamic_cast<COSequenceSheet*>(modal);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->SetActivePage(2));
        Retype(sheet->Page(2)->Item(CAlarmsPage::LimitEdit), QStringLiteral("1000"));
        Click(sheet->Page(2)->Item(CAlarmsPage::AddButton));
        QTest::keyClick(sheet->Page(2)->Item(CAlarmsPage::AlarmList), Qt::Key_Return);
    });
    Pick(QStringLiteral("Sequence"), QStringLiteral("Settings..."));
    const std::vector<AlarmDefinition>& alarms = GetCurrentSequence().Settings().Alarms();
    ASSERT_EQ(alarms.size(), 1u);
    StartNow();
    ASSERT_FALSE(alarms.front().IsAlarmLatched());

    Answer([&alarms](QWidget* modal) {
        level = 2000.0f;
        EXPECT_TRUE(WaitWithEvents([&alarms] { return alarms.front().IsAlarmLatched(); }));
        QTest::keyClick(Focus(modal), Qt::Key_Return);
    });
    Pick(QStringLiteral("Sequence"), QStringLiteral("Settings..."));
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_TRUE(alarms.front().IsAlarmLatched());
    EXPECT_TRUE(alarms.front().IsAlarmActive());
    const std::map<int, ChildFrame*> frames = Frames();
    ASSERT_EQ(frames.count(OnlineTemplate::Alarms), 1u);
    auto* status = dynamic_cast<CAlarmsView*>(frames.at(OnlineTemplate::Alarms)->GetActiveView());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->List().count(), 1);
}

// The air pressure of the sequence as the task's file holds it, in kPa.
float StoredAirPressure(int sequence) {
    SequenceRow row;
    CORecSequence rows;
    rows.BindSequenceOwner(&row, CORecSequence::TaskMode);
    rows.m_strFilter = "[NumCount] = " + std::to_string(sequence);
    rows.Open();
    return rows.IsEOF() ? 0.0f : row.airPressure;
}

// The air pressure that View Settings of the Cursor Values window shows, as its text.
QString ViewedAirPressure(CCursorView& cursors) {
    QString shown;
    AnswerNextModal([&shown](QWidget* modal) {
        auto* sheet = dynamic_cast<COSequenceSheet*>(modal);
        if (sheet != nullptr && sheet->SetActivePage(0)) {

            shown = sheet->Page(0)->Item<QLineEdit>(CSamplingPage::AirPressureEdit)->text();
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(cursors.Item<QPushButton>(CCursorView::ViewSettingsButton), Qt::LeftButton);
    return shown;
}

// A pressure entered while measuring goes to the monitor, and the event stored with the next
// measurement keeps the pressure in force until then (in kPa): the one entered while idle, in
// mBar; the new one is stored in the sequence with that event, so that a program ended at once
// leaves it in the task. View Settings at a measurement before the change shows that pressure, at
// one after it the new one.
TEST_F(OnlineSession, AirPressureChangedWhileMeasuringIsKeptPerMeasurement) {
    StartProgram();
    NewTask(QStringLiteral("Pressure"));
    Answer([](QWidget* dialog) {
        Click(Control(dialog, 1027)); // mBar
        QTest::keyClick(Focus(dialog), Qt::Key_Return);
    });
    Pick(QStringLiteral("Options"), QStringLiteral("Units..."));
    MeasureFilterA();
    const auto enterPressure = [this](const QString& text) {
        Answer([text](QWidget* modal) {
            auto* sheet = dynamic_cast<COSequenceSheet*>(modal);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(sheet->SetActivePage(0));
            Retype(sheet->Page(0)->Item(CSamplingPage::AirPressureEdit), text);
            QTest::keyClick(Focus(modal), Qt::Key_Return);
        });
        Pick(QStringLiteral("Sequence"), QStringLiteral("Settings..."));
    };
    constexpr float IdlePressureMbar = 985.0f;
    constexpr float MeasuringPressureMbar = 1000.0f;
    constexpr float KpaPerMbar = 0.1f;
    enterPressure(QStringLiteral("985.00"));
    EXPECT_NEAR(GetCurrentSequence().Settings().Row().airPressure, IdlePressureMbar * KpaPerMbar, 1e-4);
    StartNow();

    enterPressure(QStringLiteral("1000.00"));
    ASSERT_TRUE(WaitWithEvents([] { return Events(AirPressureEvent).size() == 1; }));
    const EventRow event = Events(AirPressureEvent).front();
    EXPECT_NEAR(event.value, IdlePressureMbar * KpaPerMbar, 1e-4);
    EXPECT_EQ(event.text, "New Air Pressure entered");
    EXPECT_NEAR(StoredAirPressure(1), MeasuringPressureMbar * KpaPerMbar, 1e-4) << "stored with the event";
    const int changedAt = GetCurrentSequence().Settings().GetLastMeasNo();
    ASSERT_TRUE(
        WaitWithEvents([&] { return GetCurrentSequence().Settings().GetLastMeasNo() >= changedAt + 2; }));
    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    const int last = GetCurrentSequence().Settings().GetLastMeasNo();

    const auto [numeric, cursors] = OpenNumericAndCursorWindows();
    ASSERT_NE(numeric, nullptr);
    ASSERT_NE(cursors, nullptr);
    ClickRow(*numeric, 1);
    EXPECT_EQ(ViewedAirPressure(*cursors), QString::number(IdlePressureMbar, 'f', 2));
    ClickRow(*numeric, last);
    EXPECT_EQ(ViewedAirPressure(*cursors), QString::number(MeasuringPressureMbar, 'f', 2));
}

} // namespace
