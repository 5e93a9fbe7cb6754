#pragma once

#include "ChildFrame.h"
#include "CursorView.h"
#include "DateEdit.h"
#include "GasPage.h"
#include "MainFrame.h"
#include "ManualGuiTimers.h"
#include "MenuBarUser.h"
#include "MonitorConnection.h"
#include "MonitorConnectionPort.h"
#include "NewTaskDlg.h"
#include "NumView.h"
#include "OnlineAppFixture.h"
#include "OnlineCommands.h"
#include "OnlineProgramParts.h"
#include "OpenWindows.h"
#include "ProgramParts.h"
#include "QtTestApplication.h"
#include "SequenceSheet.h"
#include "SimFilterInformation.h"
#include "SimulatedMonitor.h"
#include "StartSequenceDlg.h"
#include "TaskRecordsets.h"
#include "TaskSequenceSpans.h"
#include "TimeEdit.h"
#include "WaitWithEvents.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The online program as a user drives it, by keys and clicks in its dialogs, against the
// simulated monitor on a pseudo-terminal: the program's own windows and dialogs, with a
// connection whose time-outs are short.
class OnlineSession : public OnlineAppFixture {
protected:
    void SetUp() override {
        OnlineAppFixture::SetUp();
        setenv("TARNPC_COM1", monitor.DevicePath().c_str(), 1);
        monitor.WithState([](MonitorState& state) {
            FillFilterInformation(state);
            state.samplingMinuteMs = 60;
        });
        monitor.Start();
        MakeProgram();
    }

    void TearDown() override {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        port.reset();
        monitorConnection.reset();
        monitor.Stop();
        unsetenv("TARNPC_COM1");
        OnlineAppFixture::TearDown();
    }

    // How long the link waits for a reply: short, so that a monitor that does not answer is given
    // up soon.
    virtual int LinkTimeoutMs() const { return 300; }

    // The program with its connection, not started yet.
    void MakeProgram() {
        MonitorConnection::Settings settings;
        settings.linkTimeout = LinkTimeoutMs();
        settings.monitor.retryPause = std::chrono::milliseconds(5);
        settings.monitor.sequenceTiming.samplingPeriod = std::chrono::milliseconds(30);
        settings.recordPause = [](std::chrono::milliseconds) {};
        // A planned start or stop comes when the test fires its timer.
        settings.makeTimers = [this] { return std::make_unique<ManualGuiTimersHandle>(timers); };
        monitorConnection = std::make_unique<MonitorConnection>(settings);
        // A reply is read on as soon as it has arrived, and the line counts as quiet as soon.
        monitorConnection->GetSerialLink().SetReadInterval(2);
        monitorConnection->GetSerialLink().SetInputSilence(10);
        port = std::make_unique<MonitorConnectionPort>(*monitorConnection);
        app = std::make_unique<COnlineApp>(*port, OnlineProgramParts());
    }
    // The program ends as it is, with its connection; the monitor and the program folder stay
    // for the next run.
    void EndProgramRun() {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        port.reset();
        monitorConnection.reset();
        GetCurrentSequence().Settings().CloseTaskSequence();
        system().CloseSystemDatabase();
        system().SetTaskOpen(false);
        system().SetTaskName({});
    }

    // Answers the next modal window with the keys and clicks of the action, run on its focus.
    // The answer waits as long as the waits for the monitor may take on a loaded machine.
    static void Answer(std::function<void(QWidget* modal)> action) {
        AnswerNextModal([action = std::move(action)](QWidget* modal) { action(modal); }, AnswerTimeoutMs);
    }
    static constexpr int AnswerTimeoutMs = 120000;
    // The control that has the keyboard focus in the modal window, once the window is active.
    static QWidget* Focus(QWidget* modal) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : modal;
    }
    static void Click(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
    }
    static QWidget* Control(QWidget* modal, int id) {
        return modal->findChild<QWidget*>(QStringLiteral("control%1").arg(id));
    }
    // The text typed into an edit in place of what it showed.
    static void Retype(QWidget* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    MainFrame& Main() const { return *app->GetMainFrame(); }
    // Picks the command from the main window's menu bar, as a user does.
    void Pick(const QString& menu, const QString& item, MenuWay way = MenuWay::Keys) const {
        ASSERT_TRUE(PickMenuItem(Main(), menu, item, way))
            << menu.toStdString() << " > " << item.toStdString();
    }

    // Starts the program and reads the monitor's identification (once per run, in a wait window
    // of its own).
    void StartProgram() {
        ASSERT_TRUE(app->InitInstance());
        CSplashWindow::HideSplashScreen();
        Main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
        ASSERT_TRUE(monitorConnection->EnsureConnected(false));
    }
    // File > New with the description typed into the dialog; the task is open.
    void NewTask(const QString& description) {
        PickNewTask(description);
        ASSERT_TRUE(system().IsTaskOpen());
    }
    // File > New with the description typed into the dialog.
    void PickNewTask(const QString& description) {
        Answer([description](QWidget* dialog) {
            QWidget* edit = Control(dialog, CNewTaskDlg::DescriptionEdit);
            ASSERT_NE(edit, nullptr);
            Click(edit);
            QTest::keyClicks(edit, description);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        Pick(QStringLiteral("File"), QStringLiteral("New"));
    }
    // File > Open with the task chosen by a click in the list; the task is open.
    void OpenTask(const QString& description) {
        PickInOpenDialog(description);
        ASSERT_TRUE(system().IsTaskOpen());
    }
    // File > Open with the task chosen by a click in the list.
    void PickInOpenDialog(const QString& description) {
        Answer([description](QWidget* dialog) {
            auto* list = qobject_cast<QListWidget*>(Control(dialog, 1050));
            ASSERT_NE(list, nullptr);
            const QList<QListWidgetItem*> found = list->findItems(description, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(found.front()).center());
            QTest::keyClick(list, Qt::Key_Return);
        });
        Pick(QStringLiteral("File"), QStringLiteral("Open..."));
    }
    // Sequence > Settings: on the Gas page the given filters are measured with their first banks.
    void MeasureFilters(std::initializer_list<std::size_t> filters) {
        Answer([filters](QWidget* modal) {
            auto* sheet = dynamic_cast<COSequenceSheet*>(modal);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(sheet->SetActivePage(1));
            QWidget* combo = nullptr;
            for (const std::size_t filter : filters) {
                QWidget* check = sheet->Page(1)->Item(CGasPage::CheckIds[filter]);
                check->setFocus();
                QTest::keyClick(check, Qt::Key_Space);
                combo = sheet->Page(1)->Item(CGasPage::GasComboIds[filter]);
                combo->setFocus();
                QTest::keyClick(combo, Qt::Key_Home);
            }
            QTest::keyClick(combo, Qt::Key_Return);
        });
        Pick(QStringLiteral("Sequence"), QStringLiteral("Settings..."));
        for (const std::size_t filter : filters) {
            ASSERT_TRUE(GetCurrentSequence().Settings().IsFilterActive(static_cast<int>(filter)));
        }
    }
    void MeasureFilterA() { MeasureFilters({0}); }
    // Window > New Numeric Window and Window > Cursor Values, the numeric window active.
    std::pair<CNumView*, CCursorView*> OpenNumericAndCursorWindows() {
        Pick(QStringLiteral("Window"), QStringLiteral("New Numeric Window"));
        Pick(QStringLiteral("Window"), QStringLiteral("Cursor Values"));
        std::map<int, ChildFrame*> frames = Frames();
        auto* numeric = dynamic_cast<CNumView*>(frames[OnlineTemplate::Numeric]->GetActiveView());
        auto* cursors = dynamic_cast<CCursorView*>(frames[OnlineTemplate::CursorValues]->GetActiveView());
        if (numeric != nullptr) {
            frames[OnlineTemplate::Numeric]->ActivateFrame();
        }
        return {numeric, cursors};
    }
    // Sequence > Start, now and without a planned stop; waits for three measurements.
    void StartNow() {
        const int before = GetCurrentSequence().Settings().GetLastMeasNo();
        Answer([](QWidget* dialog) { QTest::keyClick(Focus(dialog), Qt::Key_Return); });
        Pick(QStringLiteral("Sequence"), QStringLiteral("Start..."));
        ASSERT_TRUE(WaitForState(MonitorConnection::Active));
        ASSERT_TRUE(
            WaitWithEvents([&] { return GetCurrentSequence().Settings().GetLastMeasNo() >= before + 3; }));
    }

    // Sequence > Start with the start planned `ahead` seconds from now, typed into the start
    // edits (clicking into the time chooses "Start at:"); the sequence waits for its start, at
    // plannedStart.
    void PlanStart(std::time_t ahead) {
        const std::time_t start = std::time(nullptr) + ahead;
        plannedStart = start;
        Answer([start](QWidget* dialog) {
            auto* date = qobject_cast<QLineEdit*>(Control(dialog, CStartSequenceDlg::StartDate));
            auto* time = qobject_cast<QLineEdit*>(Control(dialog, CStartSequenceDlg::StartTime));
            auto* startAt = qobject_cast<QRadioButton*>(Control(dialog, CStartSequenceDlg::StartAt));
            ASSERT_NE(date, nullptr);
            ASSERT_NE(time, nullptr);
            ASSERT_NE(startAt, nullptr);
            // The click chooses the time only once the dialog has the keyboard focus.
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, 60000));
            Click(time);
            ASSERT_TRUE(startAt->isChecked());
            date->setText(CDateEdit::DateText(start));
            time->setText(CTimeEdit::TimeText(start));
            QTest::keyClick(time, Qt::Key_Return);
        });
        Pick(QStringLiteral("Sequence"), QStringLiteral("Start..."));
        ASSERT_TRUE(WaitForState(MonitorConnection::DelayedStart));
        ASSERT_EQ(timers.pending.size(), 1u) << "the start timer";
    }

    bool WaitForState(int state) {
        return WaitWithEvents([&] { return monitorConnection->GetState() == state; });
    }
    std::map<int, ChildFrame*> Frames() const { return OpenWindowsByKind(*app->GetMainFrame()); }
    std::vector<int> Kinds() const { return OpenWindowKinds(*app->GetMainFrame()); }
    std::map<int, QRect> Placements() const { return OpenWindowPlacements(*app->GetMainFrame()); }
    // The texts of the task's stored events of the type, in time order.
    static std::vector<std::string> EventTexts(int type) {
        std::vector<std::string> texts;
        for (const EventRow& event : Events(type)) {
            texts.push_back(event.text);
        }
        return texts;
    }
    static std::vector<EventRow> Events(int type) {
        CORecEvent events;
        events.m_strFilter = "EventType = " + std::to_string(type);
        events.m_strSort = "EventTime";
        events.Open();
        std::vector<EventRow> rows;
        for (; !events.IsEOF(); events.MoveNext()) {
            rows.push_back({events.m_EventType, events.m_EventText, events.m_FloatValue});
        }
        return rows;
    }
    static std::vector<std::string> UserEvents() { return EventTexts(0); }
    // The times of the task's stored events of the type, in time order.
    static std::vector<std::time_t> EventTimes(int type) {
        CORecEvent events;
        events.m_strFilter = "EventType = " + std::to_string(type);
        events.m_strSort = "EventTime";
        events.Open();
        std::vector<std::time_t> times;
        for (; !events.IsEOF(); events.MoveNext()) {
            times.push_back(events.m_EventTime);
        }
        return times;
    }
    // The task's [Sequence] rows as their first and last measurement numbers.
    static std::vector<std::pair<int, int>> SequenceNumbers() {
        CORecSequenceSpan rows;
        rows.Open();
        std::vector<std::pair<int, int>> numbers;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            numbers.emplace_back(rows.Row().startNum, rows.Row().stopNum);
        }
        return numbers;
    }
    SimulatedMonitor monitor;
    ManualGuiTimers timers;
    std::time_t plannedStart = 0;
    std::unique_ptr<MonitorConnection> monitorConnection;
    std::unique_ptr<MonitorConnectionPort> port;
};
