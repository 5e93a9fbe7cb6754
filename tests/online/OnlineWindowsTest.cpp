/*
 * Drives the online program's numeric, alarm and cursor windows through dispatched commands,
 * posted measurement notifications and modal dialogs. The fixture starts a new task whose window
 * set is the program's own, minus the Status window and with a plain window for the graphic
 * template. Frames are looked up by template id through FramesOf. Modal dialogs are answered ahead
 * of time with AnswerNextModal, whose handler runs once the code under test opens the dialog. The
 * cursor source and the alarm watcher are shared instances, so each test resets the flags it left
 * set.
 */
#include "AlarmOutputs.h"
#include "AlarmWatcher.h"
#include "CursorSource.h"
#include "CursorView.h"
#include "FormView.h"
#include "MainFrame.h"
#include "MenuBarUser.h"
#include "ModalEditFlag.h"
#include "OnlineAppFixture.h"
#include "OnlineCommands.h"
#include "OnlineProgramParts.h"
#include "ProgramParts.h"
#include "QtTestApplication.h"
#include "SequenceSheet.h"
#include "WindowDefinition.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

namespace {

namespace Cmd = OnlineCommand;

// The open windows of a template.
std::vector<ChildFrame*> FramesOf(const COnlineApp& app, int templateId) {
    // erase_if keeps the remaining frames in their original order, so back() and front() pick the
    // frames listed last and first.
    std::vector<ChildFrame*> frames = app.GetMainFrame()->ChildFrames();
    std::erase_if(frames, [templateId](const ChildFrame* frame) {
        return frame->Template()->ResourceId() != templateId;
    });
    return frames;
}

class OnlineWindowsTest : public OnlineAppFixture {
protected:
    // The program's own numeric, alarm and cursor windows on a new task.
    COnlineApp& StartWithProgramWindows() {
        TaskProgramParts parts;
        parts.windows = OnlineProgramParts().windows;
        // The Status template is removed and the graphic template gets a plain window kind; the
        // numeric, alarm and cursor kinds stay as the program defines them.
        parts.windows.erase(OnlineTemplate::Status);
        parts.windows[OnlineTemplate::Graphic] = PlainWindowKind();
        return StartWithNewTask(std::move(parts), "Window test");
    }
};

TEST_F(OnlineWindowsTest, CommandsOpenTheWindowsAndTheFixedOnesTakeTheSizeOfTheirForm) {
    COnlineApp& online = StartWithProgramWindows();
    online.DispatchCommand(Cmd::NewNumericWindow);
    online.DispatchCommand(Cmd::NewNumericWindow);
    ASSERT_EQ(FramesOf(online, OnlineTemplate::Numeric).size(), 2u);
    // Windows of one kind are numbered in their titles, so the second numeric window opened is
    // titled with 2.
    EXPECT_EQ(FramesOf(online, OnlineTemplate::Numeric).back()->windowTitle(), "Numeric Window 2");

    for (const int command : {Cmd::AlarmStatus, Cmd::CursorValues}) {
        online.DispatchCommand(command);
    }
    for (const int templateId : {OnlineTemplate::Alarms, OnlineTemplate::CursorValues}) {
        SCOPED_TRACE(templateId);
        ASSERT_EQ(FramesOf(online, templateId).size(), 1u);
        ChildFrame* frame = FramesOf(online, templateId).front();
        // Fixed-size frames keep their view at the form's own size, so the view's size must equal
        // FormSize().
        EXPECT_TRUE(frame->IsFixedSize());
        const auto* form = dynamic_cast<FormView*>(frame->GetActiveView());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->size(), form->FormSize());
    }
    EXPECT_EQ(FramesOf(online, OnlineTemplate::CursorValues).front()->windowTitle(), "Cursor Values");
    // Opening the four windows raised no message box.
    EXPECT_TRUE(messages.Shown().empty());

    FramesOf(online, OnlineTemplate::CursorValues).front()->close();
    // close() leaves the frame's deletion queued; sending the deferred deletions destroys it
    // before the cursor source's flag is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(CursorSourceInstance().IsCursorWindowOpen());
    // The alarm watcher is shared with later tests, so its window flag is reset here.
    AlarmWatcherInstance().SetAlarmWindowOpen(false);
}

// While an alarm is active every new measurement brings up the Alarm Status window: the first
// opens it, each later one activates it again, also after the user went to another window. With
// no alarm active a measurement leaves the windows as they are.
TEST_F(OnlineWindowsTest, AnActiveAlarmOpensOrActivatesTheAlarmStatusWindowWithEveryMeasurement) {
    COnlineApp& online = StartWithProgramWindows();
    MainFrame& main = *online.GetMainFrame();
    online.DispatchCommand(Cmd::NewNumericWindow);
    ASSERT_EQ(FramesOf(online, OnlineTemplate::Numeric).size(), 1u);
    ChildFrame* numeric = FramesOf(online, OnlineTemplate::Numeric).front();
    ASSERT_EQ(main.ActiveChildFrame(), numeric);

    SequenceSettings& sequence = GetCurrentSequence().Settings();
    // A new alarm definition is appended to the current sequence so the evaluation below has an
    // alarm to make active.
    sequence.Alarms().emplace_back();
    AlarmDefinition& alarm = sequence.Alarms().back();
    // A value of 150 on filter 0 against a limit of 100 makes the alarm active, which the
    // assertion below requires before any measurement is posted.
    alarm.SetAlarmFilter(0);
    alarm.SetAlarmLimit(100.0f);
    MeasRecord record;
    record.SetTime(std::time(nullptr));
    record.SetFilterValue(0, 150.0f);
    // Four output callbacks that do nothing, so evaluating the alarm switches nothing outside the
    // test.
    AlarmOutputs outputs({[](int) {}, [](int) {}, [](int) {}, [](int) {}});
    alarm.EvaluateAlarm(record, outputs);
    ASSERT_TRUE(alarm.IsAlarmActive());

    for (int measurement = 1; measurement <= 2; ++measurement) {
        SCOPED_TRACE(measurement);
        // Each posted record carries a time one second after the previous record's time.
        record.SetTime(record.GetTime() + 1);
        GetNotificationHub().PostWithRecord(NotifyNewMeasurement, record);
        // The notification is posted, so pending events are processed before the windows are
        // checked.
        QApplication::processEvents();
        ASSERT_EQ(FramesOf(online, OnlineTemplate::Alarms).size(), 1u);
        ChildFrame* alarms = FramesOf(online, OnlineTemplate::Alarms).front();
        EXPECT_TRUE(alarms->isVisible());
        EXPECT_EQ(main.ActiveChildFrame(), alarms);
        // Moving the focus away before the next measurement shows that the alarm window is brought
        // forward again, not just left active.
        numeric->ActivateFrame(); // the user goes back to the numeric window
        ASSERT_EQ(main.ActiveChildFrame(), numeric);
    }

    // With the alarm list empty no alarm stays active, so this measurement must leave the numeric
    // window in front and the alarm window open but not activated.
    sequence.Alarms().clear();
    record.SetTime(record.GetTime() + 1);
    GetNotificationHub().PostWithRecord(NotifyNewMeasurement, record);
    QApplication::processEvents();
    EXPECT_EQ(main.ActiveChildFrame(), numeric);
    EXPECT_EQ(FramesOf(online, OnlineTemplate::Alarms).size(), 1u);
    AlarmWatcherInstance().SetAlarmWindowOpen(false);
}

TEST_F(OnlineWindowsTest, UserEventOffersTheLeftCursorOfTheCursorSourceWhileBothStandOnOneMeasurement) {
    // A numeric window definition in number mode with both cursors on measurement 12 becomes the
    // cursor source; the cursor window flag is set by hand, so no cursor window is opened.
    WindowDefinition numeric(WindowKind::Numeric);
    numeric.Settings().SetNumberMode(true);
    numeric.Settings().GetLeftCursorRecord().SetNumber(12);
    numeric.Settings().GetRightCursorRecord().SetNumber(12);
    CursorSource& source = CursorSourceInstance();
    source.SetCursorSource(&numeric);
    source.SetCursorWindowOpen(true);
    const auto atCursor = [] {
        QString text;
        bool enabled = false;
        // The handler runs when the user event dialog opens: it reads the text and enabled state
        // of the radio button named control1022, then Escape dismisses the dialog.
        AnswerNextModal([&](QWidget* dialog) {
            auto* radio = dialog->findChild<QAbstractButton*>(QStringLiteral("control1022"));
            ASSERT_NE(radio, nullptr);
            text = radio->text();
            enabled = radio->isEnabled();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // Opens the user event dialog modally; the handler above has filled text and enabled by
        // the time this call returns.
        OnlineProgramParts().dialogs.userEvent();
        return std::pair(enabled, text);
    };
    EXPECT_EQ(atCursor(), std::pair(true, QStringLiteral("At &Cursor Position (12)")));
    numeric.Settings().GetRightCursorRecord().SetNumber(13);
    EXPECT_FALSE(atCursor().first) << "the cursors span several measurements";
    // With the source released and the cursor window flag cleared, the option is disabled even
    // though both cursors stood on one measurement.
    source.ReleaseCursorSource(&numeric);
    source.SetCursorWindowOpen(false);
    EXPECT_FALSE(atCursor().first);
}

TEST_F(OnlineWindowsTest, ViewSettingsShowsTheSequenceAtTheCursorReadOnlyWithTheCursorsHeld) {
    COnlineApp& online = StartWithProgramWindows();
    online.DispatchCommand(Cmd::CursorValues);
    ASSERT_EQ(FramesOf(online, OnlineTemplate::CursorValues).size(), 1u);
    auto* view =
        dynamic_cast<CCursorView*>(FramesOf(online, OnlineTemplate::CursorValues).front()->GetActiveView());
    ASSERT_NE(view, nullptr);
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    // The sequence gets a first measurement time and is saved, so a cursor 60 seconds later falls
    // within it.
    sequence.SetFirstMeasTime(std::time(nullptr));
    sequence.SaveSequence();
    WindowDefinition numeric(WindowKind::Numeric);
    numeric.Settings().GetLeftCursorRecord().SetNumber(1);
    numeric.Settings().GetLeftCursorRecord().SetTime(sequence.GetFirstMeasTime() + 60);
    CursorSourceInstance().SetCursorSource(&numeric);
    QString caption;
    int flag = 0;
    bool defaultButton = true;
    // The handler records the sheet's caption, the modal edit flag as it is while the sheet is
    // open and whether the Apply button shows, then closes the sheet with Escape.
    AnswerNextModal([&](QWidget* modal) {
        caption = modal->windowTitle();
        flag = GetModalEditFlag();
        auto* sheet = dynamic_cast<COSequenceSheet*>(modal);
        ASSERT_NE(sheet, nullptr);
        defaultButton = sheet->ApplyButton()->isVisible();
        QWidget* focus = QApplication::focusWidget();
        // Escape is sent to the focused widget when one has focus, otherwise to the sheet itself.
        QTest::keyClick(focus != nullptr ? focus : modal, Qt::Key_Escape);
    });
    view->OnViewSettings();
    EXPECT_TRUE(messages.Shown().empty()) << messages.Shown().front().text.toStdString();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Sequence Settings (")));
    // The edit flag is 1 only while the read-only sheet is open and back to 0 once it closes.
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(defaultButton) << "read-only";
    EXPECT_EQ(GetModalEditFlag(), 0);

    // A cursor before the task's first sequence finds none: the message, no sheet, no flag left.
    numeric.Settings().GetLeftCursorRecord().SetTime(sequence.GetFirstMeasTime() - 86400);
    // Moving the cursor 86400 seconds back places it before the sequence's first measurement time.
    view->OnViewSettings();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown().front().stringId, 201);
    EXPECT_EQ(GetModalEditFlag(), 0);
    CursorSourceInstance().ReleaseCursorSource(&numeric);
    AlarmWatcherInstance().SetAlarmWindowOpen(false);
}

} // namespace
