#include "CGraphView.h"
#include "NumView.h"
#include "OnlineSessionFixture.h"
#include "StatusView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>

namespace {

namespace Cmd = OnlineCommand;

TEST_F(OnlineSession, NewTaskSettingsStartLiveWindowsUserEventPauseStopAndReopen) {
    // The monitor's identification is read once per run, in a wait window of its own.
    StartProgram();

    // New: the description typed into the dialog; the unknown monitor's filters are read.
    NewTask(QStringLiteral("Session"));
    ASSERT_EQ(Frames().size(), 1u) << "one graphic window";

    // Settings: on the Gas page filter A is measured with its first bank.
    MeasureFilterA();
    auto* graph = dynamic_cast<CGraphView*>(Frames().begin()->second->GetActiveView());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Settings().Curves().size(), 1u) << "the window took the chosen gas";

    // Start now with a planned stop: clicking into the stop time chooses "Stop at:".
    Answer([](QWidget* dialog) {
        Click(Control(dialog, 1035));
        QTest::keyClick(Focus(dialog), Qt::Key_Return);
    });
    app->DispatchCommand(Cmd::StartSequence);
    ASSERT_TRUE(WaitForState(MonitorConnection::Active));
    EXPECT_TRUE(monitorConnection->GetSetup().plannedStop.IsSet());

    for (const int command :
         {Cmd::NewNumericWindow, Cmd::MeasurementStatus, Cmd::AlarmStatus, Cmd::CursorValues}) {
        app->DispatchCommand(command);
    }
    std::map<int, ChildFrame*> frames = Frames();
    ASSERT_EQ(frames.size(), 5u);
    auto* numeric = dynamic_cast<CNumView*>(frames[OnlineTemplate::Numeric]->GetActiveView());
    auto* status = dynamic_cast<CStatusView*>(frames[OnlineTemplate::Status]->GetActiveView());
    ASSERT_NE(numeric, nullptr);
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(WaitWithEvents([&] { return GetCurrentSequence().Settings().GetLastMeasNo() >= 3; }));
    QApplication::processEvents();
    EXPECT_EQ(status->Item<QLabel>(CStatusView::StateText)->text(), QStringLiteral("Active"));
    EXPECT_FALSE(status->Item<QLabel>(CStatusView::FirstValue)->text().isEmpty());
    numeric->repaint();
    EXPECT_GE(numeric->LastNumber(), 3) << "the table follows the live records";

    // A user event with the next measurement.
    Answer([](QWidget* dialog) {
        Click(Control(dialog, 1139));
        QWidget* text = Control(dialog, 1125);
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("Door opened"));
        Click(Control(dialog, 1)); // OK
    });
    app->DispatchCommand(Cmd::UserEvent);
    EXPECT_TRUE(WaitWithEvents([] { return !UserEvents().empty(); }));
    EXPECT_EQ(UserEvents(), std::vector<std::string>{"Door opened"});

    app->DispatchCommand(Cmd::PauseSequence);
    ASSERT_TRUE(WaitForState(MonitorConnection::Paused));
    app->DispatchCommand(Cmd::PauseSequence);
    ASSERT_TRUE(WaitForState(MonitorConnection::Active));
    app->DispatchCommand(Cmd::StopSequence);
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));

    // Open the task again: its windows come back.
    frames[OnlineTemplate::Numeric]->move(30, 40);
    Answer([](QWidget* dialog) {
        auto* list = qobject_cast<QListWidget*>(Control(dialog, 1050));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::keyClick(list, Qt::Key_Return);
    });
    app->DispatchCommand(StandardCommand::FileOpen);
    ASSERT_TRUE(system().IsTaskOpen());
    frames = Frames();
    EXPECT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[OnlineTemplate::Numeric]->pos(), QPoint(30, 40));
    EXPECT_EQ(UserEvents(), std::vector<std::string>{"Door opened"});
    // The only message: the new monitor's filters are read when the first task is made for it.
    ASSERT_FALSE(messages.Shown().empty());
    EXPECT_EQ(messages.Shown().front().stringId, 199);
    for (std::size_t i = 1; i < messages.Shown().size(); ++i) {
        ADD_FAILURE() << messages.Shown()[i].text.toStdString();
    }
}

} // namespace
