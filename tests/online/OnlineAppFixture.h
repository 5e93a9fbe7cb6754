#pragma once

#include "ChildFrame.h"
#include "CurrentSequence.h"
#include "MessageBoxSink.h"
#include "MessageSink.h"
#include "MonitorLinks.h"
#include "NotificationHub.h"
#include "OnlineApp.h"
#include "OnlineResources.h"
#include "SplashWindow.h"
#include "StandardCommands.h"
#include "StringTable.h"
#include "SystemDatabase.h"
#include "TaskProgramConnection.h"
#include "TempOdbcFolder.h"
#include "TextTable.h"
#include "View.h"

#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The monitor connection as the application sees it, put into any state by the test; the
// connection's own behaviour is tested with the simulated monitor in its own tests.
class ScriptedConnection : public TaskProgramConnection, public MeasurementControl {
public:
    int GetState() const override { return state; }
    void SetupSerialLink() override {
        ++linkSetups;
        if (onSetupSerialLink) {
            onSetupSerialLink();
        }
    }
    bool EnsureConnected(bool allowOffline) override {
        connectRequests.push_back(allowOffline);
        return monitorAnswers;
    }
    bool CheckFilterConfiguration(const std::string& serialNumber) override {
        checkedSerials.push_back(serialNumber);
        return true;
    }
    std::string MonitorSerialNumber() const override { return "SN-0815"; }
    void TogglePause() override { ++pauses; }
    void Stop() override {
        ++stops;
        state = Stopping;
    }
    void StopIfMeasuring() override {}
    bool IsStatusWindowOpen() const override { return false; }
    void ProcessCompletedTransactions() override {}
    MeasurementControl& Measurement() override { return *this; }

    bool IsSequenceUnderWay() const override { return state != Idle; }
    void StopMeasurement() override { Stop(); }

    int state = Idle;
    bool monitorAnswers = true;
    int linkSetups = 0;
    int stops = 0;
    int pauses = 0;
    std::vector<bool> connectRequests;
    std::vector<std::string> checkedSerials;
    std::function<void()> onSetupSerialLink;
};

// Records the codes the notification hub delivers.
class HubProbe : public Observer {
public:
    HubProbe() { GetNotificationHub().Attach(this); }
    ~HubProbe() override { GetNotificationHub().Detach(this); }
    void Update(Subject*) override { codes.push_back(GetNotificationHub().GetState()); }
    std::vector<int> codes;
};

// A window of any kind: a child frame with an empty view.
inline TaskWindowKind PlainWindowKind() {
    return {[] { return std::make_unique<ChildFrame>(); },
            [](Document&) { return std::make_unique<View>(); }};
}

// The online application in a fresh program folder (copied from the build) with its data sources
// in a temporary folder, the program's string table and a message sink that records and answers.
class OnlineAppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto built = TempOdbcFolder::BuiltProgramFolder();
        std::filesystem::create_directories(Base());
        for (const char* folder : {"prototyp", "data"}) {
            std::filesystem::copy(built / folder, Base() / folder, std::filesystem::copy_options::recursive);
        }
        system().SetBaseDirectory(Base());
        system().SetTaskName({});
        system().SetTaskOpen(false);
        InstallProgramStrings(&OnlineStrings());
        SetMessageSink(nullptr);
        SetStringTable(nullptr);
        CSplashWindow::EnableSplashScreen(false);
    }

    void TearDown() override {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CSplashWindow::HideSplashScreen();
        GetCurrentSequence().Settings().CloseTaskSequence();
        system().CloseSystemDatabase();
        system().SetTaskOpen(false);
        system().SetTaskName({});
    }

    COnlineApp& MakeApp(TaskProgramParts parts = {}) {
        parts.sleep = [this](std::chrono::milliseconds time) { sleeps.push_back(time.count()); };
        app = std::make_unique<COnlineApp>(connection, std::move(parts));
        return *app;
    }

    // Starts the application with the parts and makes a task with the description through New.
    COnlineApp& StartWithNewTask(TaskProgramParts parts, const std::string& description) {
        parts.dialogs.newTask = [description] { return std::optional<std::string>(description); };
        COnlineApp& started = MakeApp(std::move(parts));
        EXPECT_TRUE(started.InitInstance());
        // The splash window takes the first key or click while it shows.
        CSplashWindow::HideSplashScreen();
        started.DispatchCommand(StandardCommand::FileNew);
        EXPECT_TRUE(system().IsTaskOpen());
        return started;
    }

    // Starts the application with every window kind and opens a new task through New.
    COnlineApp& StartWithTask() {
        TaskProgramParts parts;
        for (const int id : {129, 132, 133, 135, 146}) {
            parts.windows[id] = PlainWindowKind();
        }
        parts.dialogs.newTask = [] { return std::optional<std::string>("Online test"); };
        COnlineApp& started = MakeApp(std::move(parts));
        EXPECT_TRUE(started.InitInstance());
        started.DispatchCommand(StandardCommand::FileNew);
        EXPECT_TRUE(system().IsTaskOpen());
        return started;
    }

    static SystemDatabase& system() { return GetSystemDatabase(); }
    std::filesystem::path Base() const { return folder.Path() / "program"; }

    TempOdbcFolder folder;
    RecordingMessageBoxSink messages;
    ScopedMessageBoxSink scopedSink{messages};
    ScriptedConnection connection;
    std::vector<long> sleeps;
    std::unique_ptr<COnlineApp> app;
};
