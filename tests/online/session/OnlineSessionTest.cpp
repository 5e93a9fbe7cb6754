#include "CGraphView.h"
#include "ExpectedReadings.h"
#include "GasPage.h"
#include "MainFrame.h"
#include "MenuBarUser.h"
#include "MonitorConnection.h"
#include "MonitorConnectionPort.h"
#include "NumView.h"
#include "OnlineAppFixture.h"
#include "OnlineCommands.h"
#include "ProgramParts.h"
#include "QtTestApplication.h"
#include "SequenceSheet.h"
#include "SimFilterInformation.h"
#include "SimulatedMonitor.h"
#include "StatusView.h"
#include "TaskRecordsets.h"
#include "WaitWithEvents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <cstdlib>
#include <map>

namespace {

// What the monitor measures on filter A throughout, in mg/m³.
constexpr double ReadingA = 90.0;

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
            state.sampleSource = [](MonitorState& s) {
                SimMeasurement sample;
                sample.counter = ++s.sampleCounter;
                sample.time = std::time(nullptr);
                sample.filters[0].value = static_cast<float>(ReadingA);
                return sample;
            };
        });
        monitor.Start();
        MonitorConnection::Settings settings;
        settings.linkTimeout = 300;
        settings.monitor.retryPause = std::chrono::milliseconds(5);
        settings.monitor.sequenceTiming.samplingPeriod = std::chrono::milliseconds(30);
        settings.recordPause = [](std::chrono::milliseconds) {};
        monitorConnection = std::make_unique<MonitorConnection>(settings);
        port = std::make_unique<MonitorConnectionPort>(*monitorConnection);
        app = std::make_unique<COnlineApp>(*port, OnlineProgramParts());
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

    // Answers the next modal window with the keys and clicks of the action, run on its focus.
    static void Answer(std::function<void(QWidget* modal)> action) {
        AnswerNextModal([action = std::move(action)](QWidget* modal) { action(modal); });
    }
    static QWidget* Focus(QWidget* modal) {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : modal;
    }
    static void Click(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
    }
    static QWidget* Control(QWidget* modal, int id) {
        return modal->findChild<QWidget*>(QStringLiteral("control%1").arg(id));
    }

    // Picks the command from the main window's menu bar, as the user does.
    void Pick(const char* menu, const char* item, MenuWay way = MenuWay::Keys) {
        ASSERT_TRUE(PickMenuItem(*app->GetMainFrame(), QString::fromUtf8(menu), QString::fromUtf8(item), way))
            << menu << " > " << item;
    }

    bool WaitForState(int state) {
        return WaitWithEvents([&] { return monitorConnection->GetState() == state; });
    }
    std::map<int, ChildFrame*> Frames() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::map<int, ChildFrame*> frames;
        for (ChildFrame* frame : app->GetMainFrame()->ChildFrames()) {
            frames[frame->Template()->ResourceId()] = frame;
        }
        return frames;
    }
    // Filter A's value of every stored measurement.
    static std::vector<float> StoredValuesOfA() {
        CORecMeas meas;
        meas.m_strSort = "[MeasNo]";
        meas.Open();
        std::vector<float> values;
        for (; !meas.IsEOF(); meas.MoveNext()) {
            values.push_back(meas.m_FilterValues[0]);
        }
        return values;
    }
    static std::vector<std::string> UserEvents() {
        CORecEvent events;
        events.m_strFilter = "EventType = 0";
        events.Open();
        std::vector<std::string> texts;
        for (; !events.IsEOF(); events.MoveNext()) {
            texts.push_back(events.m_EventText);
        }
        return texts;
    }

    SimulatedMonitor monitor;
    std::unique_ptr<MonitorConnection> monitorConnection;
    std::unique_ptr<MonitorConnectionPort> port;
};

TEST_F(OnlineSession, NewTaskSettingsStartLiveWindowsUserEventPauseStopAndReopen) {
    ASSERT_TRUE(app->InitInstance());
    CSplashWindow::HideSplashScreen();
    // The monitor's identification is read once per run, in a wait window of its own.
    ASSERT_TRUE(monitorConnection->EnsureConnected(false));

    // New: the description typed into the dialog; the unknown monitor's filters are read.
    Answer([](QWidget* dialog) {
        QTest::keyClicks(Focus(dialog), QStringLiteral("Session"));
        QTest::keyClick(Focus(dialog), Qt::Key_Return);
    });
    Pick("File", "New");
    ASSERT_TRUE(system().IsTaskOpen());
    ASSERT_EQ(Frames().size(), 1u) << "one graphic window";

    // Settings: on the Gas page filter A is measured with its first bank.
    Answer([](QWidget* modal) {
        auto* sheet = dynamic_cast<COSequenceSheet*>(modal);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->SetActivePage(1));
        QWidget* checkA = sheet->Page(1)->Item(CGasPage::CheckIds[0]);
        checkA->setFocus();
        QTest::keyClick(checkA, Qt::Key_Space);
        QWidget* comboA = sheet->Page(1)->Item(CGasPage::GasComboIds[0]);
        comboA->setFocus();
        QTest::keyClick(comboA, Qt::Key_Home);
        QTest::keyClick(comboA, Qt::Key_Return);
    });
    Pick("Sequence", "Settings...", MenuWay::Mouse);
    ASSERT_TRUE(GetCurrentSequence().Settings().IsFilterActive(0));
    auto* graph = dynamic_cast<CGraphView*>(Frames().begin()->second->GetActiveView());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Settings().Curves().size(), 1u) << "the window took the chosen gas";

    // Start now with a planned stop: clicking into the stop time chooses "Stop at:".
    Answer([](QWidget* dialog) {
        Click(Control(dialog, 1035));
        QTest::keyClick(Focus(dialog), Qt::Key_Return);
    });
    Pick("Sequence", "Start...");
    ASSERT_TRUE(WaitForState(MonitorConnection::Active));
    EXPECT_TRUE(monitorConnection->GetSetup().plannedStop.IsSet());

    // Each new window becomes the active one and brings its own menu while the Window menu of
    // the window before still handles the pick.
    Pick("Window", "New Numeric Window");
    Pick("Window", "Measurement Status", MenuWay::Mouse);
    Pick("Window", "Alarm Status");
    Pick("Window", "Cursor Values", MenuWay::Mouse);
    std::map<int, ChildFrame*> frames = Frames();
    ASSERT_EQ(frames.size(), 5u);
    auto* numeric = dynamic_cast<CNumView*>(frames[OnlineTemplate::Numeric]->GetActiveView());
    auto* status = dynamic_cast<CStatusView*>(frames[OnlineTemplate::Status]->GetActiveView());
    ASSERT_NE(numeric, nullptr);
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(WaitWithEvents([&] { return GetCurrentSequence().Settings().GetLastMeasNo() >= 3; }));
    QApplication::processEvents();
    EXPECT_EQ(status->Item<QLabel>(CStatusView::StateText)->text(), QStringLiteral("Active"));
    // Filter A's gas (first bank: CO2) in the program's unit, ppm, with two decimals.
    const double expectedPpm = PpmOfReading(ReadingA, SimMolecularWeight(0));
    EXPECT_NEAR(status->Item<QLabel>(CStatusView::FirstValue)->text().toDouble(), expectedPpm, 0.01)
        << status->Item<QLabel>(CStatusView::FirstValue)->text().toStdString();
    EXPECT_EQ(status->Item<QLabel>(CStatusView::FirstUnit)->text(), QStringLiteral("ppm"));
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
    Pick("Edit", "User Event...");
    EXPECT_TRUE(WaitWithEvents([] { return !UserEvents().empty(); }));
    EXPECT_EQ(UserEvents(), std::vector<std::string>{"Door opened"});

    Pick("Sequence", "Pause");
    ASSERT_TRUE(WaitForState(MonitorConnection::Paused));
    Pick("Sequence", "Pause", MenuWay::Mouse);
    ASSERT_TRUE(WaitForState(MonitorConnection::Active));
    Pick("Sequence", "Stop");
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    const std::vector<float> stored = StoredValuesOfA();
    ASSERT_GE(stored.size(), 3u);
    for (const float value : stored) {
        EXPECT_NEAR(value, expectedPpm, expectedPpm * ReadingTolerance);
    }

    // Open the task again: its windows come back.
    frames[OnlineTemplate::Numeric]->move(30, 40);
    Answer([](QWidget* dialog) {
        auto* list = qobject_cast<QListWidget*>(Control(dialog, 1050));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::keyClick(list, Qt::Key_Return);
    });
    Pick("File", "Open...", MenuWay::Mouse);
    ASSERT_TRUE(system().IsTaskOpen());
    frames = Frames();
    EXPECT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[OnlineTemplate::Numeric]->pos(), QPoint(30, 40));
    EXPECT_EQ(UserEvents(), std::vector<std::string>{"Door opened"});

    // The Window menu brings a window of another kind forward; File > Close closes it.
    Pick("Window", "2 Numeric Window 1");
    EXPECT_EQ(app->GetMainFrame()->ActiveChildFrame(), frames[OnlineTemplate::Numeric]);
    Pick("File", "Close", MenuWay::Mouse);
    frames = Frames();
    EXPECT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames.count(OnlineTemplate::Numeric), 0u);
    // The only message: the new monitor's filters are read when the first task is made for it.
    ASSERT_FALSE(messages.Shown().empty());
    EXPECT_EQ(messages.Shown().front().stringId, 199);
    for (std::size_t i = 1; i < messages.Shown().size(); ++i) {
        ADD_FAILURE() << messages.Shown()[i].text.toStdString();
    }
}

} // namespace
