#include "CGraphView.h"
#include "LostAtCloseText.h"
#include "MeasurementStore.h"
#include "NumView.h"
#include "OnlineSessionOnSmallDisk.h"
#include "ScreenBoxesAnsweredWithEnter.h"
#include "SimCommandSet.h"
#include "StoredMeasNumbers.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>

namespace {

constexpr int DatabaseError = 148;
constexpr int StopMeasurementQuestion = 167;
constexpr int StartEvent = 5;
constexpr int StopEvent = 6;
constexpr char TaskDescription[] = "Full disk";
constexpr char StopNotClosed[] = "The measurement has stopped, but its sequence could not be closed.";
constexpr char StartRefusedText[] = "The sequence does not start: the sequence before it could not be closed";

// What the user does once measurements wait for room on the disk.
enum class Step {
    Stop,                // Sequence > Stop
    Free,                // room on the disk again
    WaitStored,          // nothing left waiting: the program stored it by itself
    Start,               // Sequence > Start, now: it measures
    StartRefused,        // Sequence > Start on the full disk: refused, with the reason
    NewNumeric,          // Window > New Numeric Window
    Windows,             // the graphic and numeric windows show every measurement up to the newest
    WindowsWhileWaiting, // they show every measurement received, those waiting to be stored too
    Close,               // File > Close (OK when asked to stop the measurement)
    Exit,                // File > Exit (OK when asked to stop the measurement)
    HoldAndStop,         // the monitor held up, Sequence > Stop: the sequence is stopping
    CloseArrival,        // File > Close, OK, and a measurement arrives while the task closes
    ExitOnScreen,        // File > Exit, every message box a real one answered with Enter
};

struct Scenario {
    const char* name;
    std::vector<Step> steps; // after Start, the disk filled and three measurements waiting
    int sequences;           // measured sequences the task holds in the end
    bool lost;               // closed on the full disk: the waiting measurements are lost
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

// The program on a small disk measures filter A, with a graphic and a numeric window following
// the sequence, until the disk is full and three measurements wait to be stored.
class OnlineFullDiskSequence : public OnlineSessionOnSmallDisk,
                               public ::testing::WithParamInterface<Scenario> {
protected:
    void StartAndFillTheDisk() {
        StartProgram();
        NewTask(QString::fromUtf8(TaskDescription));
        MeasureFilterA();
        Pick(QStringLiteral("Window"), QStringLiteral("New Graphic Window"));
        Pick(QStringLiteral("Window"), QStringLiteral("New Numeric Window"));
        StartNow();
        messages.Clear();
        disk_->TakeAllSpace();
        full_ = true;
        ASSERT_TRUE(WaitWithEvents([] { return GetMeasurementStore().CheckStoreState() >= 3; }));
        ASSERT_FALSE(messages.Shown().empty());
        EXPECT_EQ(messages.Shown().front().stringId, DatabaseError);
        EXPECT_NE(ShownTexts().find("storing measurement"), std::string::npos) << ShownTexts();
        EXPECT_NE(ShownTexts().find("disk is full"), std::string::npos) << ShownTexts();
        waitingFrom_ =
            MeasurementStore::GetLastStored().GetNumber() - GetMeasurementStore().CheckStoreState() + 1;
    }

    void Run(Step step) {
        messages.Clear();
        switch (step) {
        case Step::Stop:
            Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
            ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
            if (full_) {
                // Said although the storing failure was shown before.
                ASSERT_EQ(messages.ShownIds(), std::vector<int>{DatabaseError}) << ShownTexts();
                EXPECT_NE(ShownTexts().find(StopNotClosed), std::string::npos) << ShownTexts();
            } else {
                EXPECT_EQ(messages.ShownIds(), std::vector<int>{}) << ShownTexts();
            }
            break;
        case Step::Free:
            disk_->GiveRoomBack();
            full_ = false;
            break;
        case Step::WaitStored:
            // Stored, and the sequence closed with the next one prepared.
            ASSERT_TRUE(WaitWithEvents([] {
                return GetMeasurementStore().CheckStoreState() == 0 && SequenceNumbers().size() == 2;
            }));
            break;
        case Step::Start: {
            const std::int32_t before = MeasurementStore::GetLastStored().GetNumber();
            StartNow();
            ASSERT_TRUE(
                WaitWithEvents([&] { return MeasurementStore::GetLastStored().GetNumber() >= before + 3; }));
            EXPECT_EQ(messages.ShownIds(), std::vector<int>{}) << ShownTexts();
            break;
        }
        case Step::StartRefused:
            Pick(QStringLiteral("Sequence"), QStringLiteral("Start..."));
            ASSERT_EQ(messages.ShownIds(), std::vector<int>{DatabaseError}) << ShownTexts();
            EXPECT_NE(ShownTexts().find("disk is full"), std::string::npos) << ShownTexts();
            EXPECT_NE(ShownTexts().find(std::string(StartRefusedText) + " with its " +
                                        std::to_string(GetMeasurementStore().CheckStoreState()) +
                                        " measurements not stored yet (" + WaitingNumbers() + ")"),
                      std::string::npos)
                << ShownTexts();
            EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::Idle);
            break;
        case Step::NewNumeric:
            Pick(QStringLiteral("Window"), QStringLiteral("New Numeric Window"));
            break;
        case Step::Windows:
            ExpectWindowsShowEveryMeasurement(Stored::Wait);
            break;
        case Step::WindowsWhileWaiting:
            ExpectWindowsShowEveryMeasurement(Stored::NotAll);
            break;
        case Step::Close:
            CloseTask(QStringLiteral("Close"));
            break;
        case Step::Exit:
            CloseTask(QStringLiteral("Exit"));
            break;
        case Step::HoldAndStop:
            monitor.Freeze();
            frozen_ = true;
            Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
            ASSERT_EQ(monitorConnection->GetState(), MonitorConnection::Stopping);
            break;
        case Step::CloseArrival:
            CloseTask(QStringLiteral("Close"), true);
            break;
        case Step::ExitOnScreen:
            CloseTask(QStringLiteral("Exit"), false, true);
            break;
        }
        if (system().IsTaskOpen() || step == Step::Close || step == Step::Exit ||
            step == Step::CloseArrival || step == Step::ExitOnScreen) {
            received_ = std::max(received_, MeasurementStore::GetLastStored().GetNumber());
        }
    }

    // File > Close or Exit, answering OK when asked to stop the measurement; with arrival the
    // monitor has one more measurement ready as the user answers (and a monitor held up answers
    // again). On the full disk the one message names the measurements received and not stored.
    void CloseTask(const QString& command, bool arrival = false, bool onScreen = false) {
        const bool underWay = monitorConnection->GetState() != MonitorConnection::Idle;
        const int waiting = GetMeasurementStore().CheckStoreState();
        const std::int32_t receivedBefore = MeasurementStore::GetLastStored().GetNumber();
        messages.SetResponder([this, arrival](const MessageBoxRequest& request) {
            if (request.stringId == StopMeasurementQuestion && arrival) {
                monitor.WithState([](MonitorState& state) {
                    state.samples.push_back(DefaultSample(state, std::time(nullptr) + 1));
                });
                LetTheMonitorGo();
            }
            return DialogResult::Ok;
        });
        std::optional<ScreenBoxesAnsweredWithEnter> screen;
        if (onScreen) {
            screen.emplace();
        }
        Pick(QStringLiteral("File"), command);
        ASSERT_TRUE(WaitWithEvents([] { return !system().IsTaskOpen(); }));
        if (command == QStringLiteral("Exit")) {
            ASSERT_TRUE(WaitWithEvents([&] { return !Main().isVisible(); }));
        }
        messages.SetResponder({});
        std::vector<int> shown = screen ? screen->ShownIds() : messages.ShownIds();
        std::vector<MessageBoxRequest> requests = screen ? screen->shown : messages.Shown();
        std::vector<int> expected;
        if (underWay) {
            expected.push_back(StopMeasurementQuestion);
        }
        const std::int32_t last = MeasurementStore::GetLastStored().GetNumber();
        if (arrival) {
            EXPECT_GT(last, receivedBefore) << "a measurement arrived while the task closed";
        }
        if (!full_) {
            EXPECT_EQ(shown, expected) << ShownTexts();
            return;
        }
        // One message says everything that could not be stored: those that waited before, and any
        // the stop brought.
        expected.push_back(DatabaseError);
        ASSERT_EQ(shown, expected) << ShownTexts();
        EXPECT_GE(last - waitingFrom_ + 1, waiting);
        const std::string lost = requests.back().text.toStdString();
        const std::string said = LostAtCloseText(waitingFrom_, last, true);
        EXPECT_TRUE(lost.starts_with("Database error\n\n")) << lost;
        EXPECT_TRUE(lost.ends_with("\n\n" + said)) << lost;
        namedLost_ = NumbersFromTo(waitingFrom_, last);
    }

    void LetTheMonitorGo() {
        if (frozen_) {
            frozen_ = false;
            monitor.Resume();
        }
    }

    static std::string WaitingNumbers() {
        const std::int32_t last = MeasurementStore::GetLastStored().GetNumber();
        const int waiting = GetMeasurementStore().CheckStoreState();
        return std::to_string(last - waiting + 1) + " to " + std::to_string(last);
    }

    enum class Stored {
        Wait,   // once everything received is stored
        NotAll, // while measurements still wait to be stored
    };

    // Every graphic and numeric window keeps the measurements 1 to the newest received, without a
    // gap, whether they are stored or still wait to be: once everything is stored, or while some
    // wait (the newest, as the Measurement Status window shows it, among them).
    void ExpectWindowsShowEveryMeasurement(Stored stored) {
        const auto storeState = [stored] {
            const int waiting = GetMeasurementStore().CheckStoreState();
            return stored == Stored::Wait ? waiting == 0 : waiting > 0;
        };
        ASSERT_TRUE(WaitWithEvents(storeState));
        const auto kept = [](const WindowData& data) {
            std::vector<std::int32_t> numbers;
            for (std::size_t i = 0; i < data.CachedRecords(); ++i) {
                numbers.push_back(data.CachedRecord(i).GetNumber());
            }
            return numbers;
        };
        int views = 0;
        for (ChildFrame* frame : Main().ChildFrames()) {
            const WindowData* data = nullptr;
            if (auto* graph = dynamic_cast<CGraphView*>(frame->GetActiveView())) {
                data = &graph->Data();
            } else if (auto* numeric = dynamic_cast<CNumView*>(frame->GetActiveView())) {
                data = &numeric->Data();
            } else {
                continue;
            }
            ++views;
            // Every measurement up to the newest once it has taken that one (a window told of late
            // records while the next one is being handed over reads them with that one); a gap
            // before the newest would stay until the sequence stops.
            ASSERT_TRUE(WaitWithEvents([&] {
                const std::int32_t newest = MeasurementStore::GetLastStored().GetNumber();
                return storeState() && kept(*data) == NumbersFromTo(1, newest);
            })) << frame->windowTitle().toStdString()
                << " keeps " << ::testing::PrintToString(kept(*data)) << " of 1 to "
                << MeasurementStore::GetLastStored().GetNumber();
            const std::vector<std::int32_t> numbers = kept(*data);
            EXPECT_GE(numbers.back(), waitingFrom_ + 2);
        }
        EXPECT_GE(views, 3);
    }

    static std::map<std::int32_t, std::time_t> StoredMeasurements() {
        CORecMeas meas;
        meas.m_strSort = "[MeasNo]";
        meas.Open();
        std::map<std::int32_t, std::time_t> stored;
        for (; !meas.IsEOF(); meas.MoveNext()) {
            stored.emplace(meas.m_MeasNo, meas.m_MeasTime);
        }
        return stored;
    }

    // The measurements 1 to last are stored, each inside exactly one of the closed sequences, which
    // follow each other without a gap; each has its start event at its first measurement and its
    // stop event at its last; after them comes the one prepared for the next start.
    static void ExpectStoredInClosedSequences(std::int32_t last, int sequences) {
        const std::map<std::int32_t, std::time_t> stored = StoredMeasurements();
        std::vector<std::int32_t> numbers;
        for (const auto& [number, time] : stored) {
            numbers.push_back(number);
        }
        ASSERT_EQ(numbers, NumbersFromTo(1, last));
        const std::vector<std::pair<int, int>> rows = SequenceNumbers();
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(sequences + 1)) << "and the one prepared: " << [&] {
            std::string text;
            for (const auto& [first, lastOfRow] : rows) {
                text += std::to_string(first) + "-" + std::to_string(lastOfRow) + " ";
            }
            return text + "of " + std::to_string(last);
        }();
        std::vector<std::time_t> starts;
        std::vector<std::time_t> stops;
        int next = 1;
        for (int i = 0; i < sequences; ++i) {
            const auto [first, lastOfRow] = rows[static_cast<std::size_t>(i)];
            EXPECT_EQ(first, next) << "sequence " << i + 1;
            EXPECT_GE(lastOfRow, first) << "sequence " << i + 1;
            next = lastOfRow + 1;
            starts.push_back(stored.count(first) != 0 ? stored.at(first) : 0);
            stops.push_back(stored.count(lastOfRow) != 0 ? stored.at(lastOfRow) : 0);
        }
        EXPECT_EQ(next, last + 1);
        EXPECT_EQ(rows.back(), rows[static_cast<std::size_t>(sequences - 1)]);
        EXPECT_EQ(EventTimes(StartEvent), starts);
        EXPECT_EQ(EventTimes(StopEvent), stops);
    }

    int LinkTimeoutMs() const override { return 120000; } // a monitor held up keeps the stop going
    void TearDown() override {
        LetTheMonitorGo();
        OnlineSessionOnSmallDisk::TearDown();
    }

    bool full_ = false;
    bool frozen_ = false;
    std::int32_t waitingFrom_ = 0; // the first measurement that waited for room
    std::int32_t received_ = 0;
    std::vector<std::int32_t> namedLost_; // the numbers the message at the close named lost
};

// Every measurement received is stored once there is room again, inside exactly one closed
// sequence; a stop on the full disk says that its sequence could not be closed, a start on it is
// refused, and only a task closed on the full disk loses its waiting measurements, named by their
// numbers (the next opening closes its sequence at the last one stored).
TEST_P(OnlineFullDiskSequence, EveryMeasurementReceivedEndsInOneClosedSequence) {
    const Scenario& scenario = GetParam();
    StartAndFillTheDisk();
    for (const Step step : scenario.steps) {
        ASSERT_NO_FATAL_FAILURE(Run(step)) << static_cast<int>(step);
    }
    if (system().IsTaskOpen()) {
        ASSERT_NO_FATAL_FAILURE(Run(Step::Close));
    }
    std::int32_t stored = received_;
    if (scenario.lost) {
        stored = waitingFrom_ - 1;
        disk_->GiveRoomBack();
        messages.Clear();
        if (!Main().isVisible()) { // after Exit, the next run of the program
            EndProgramRun();
            MakeProgram();
            StartProgram();
        }
        OpenTask(QString::fromUtf8(TaskDescription));
        EXPECT_EQ(messages.ShownIds(), std::vector<int>{}) << ShownTexts();
        // Named lost: exactly the measurements received and missing from the task.
        std::vector<std::int32_t> missing;
        const std::map<std::int32_t, std::time_t> kept = StoredMeasurements();
        for (std::int32_t number = 1; number <= received_; ++number) {
            if (kept.count(number) == 0) {
                missing.push_back(number);
            }
        }
        EXPECT_EQ(namedLost_, missing);
    }
    ExpectStoredInClosedSequences(stored, scenario.sequences);
}

using enum Step;

INSTANTIATE_TEST_SUITE_P(
    Scenarios, OnlineFullDiskSequence,
    ::testing::Values(Scenario{"StopFreeClose", {Stop, Free, Close}, 1, false},
                      Scenario{"StopFreeExit", {Stop, Free, Exit}, 1, false},
                      Scenario{"StopFreeWaitShowsThem",
                               {Stop, WindowsWhileWaiting, NewNumeric, WindowsWhileWaiting, Free, WaitStored,
                                Windows, Close},
                               1,
                               false},
                      Scenario{"StopFreeStart", {Stop, Free, Start, Stop, Close}, 2, false},
                      Scenario{
                          "StopStartRefusedFreeStart", {Stop, StartRefused, Free, Start, Stop}, 2, false},
                      Scenario{"FreeWhileMeasuringShowsThem",
                               {WindowsWhileWaiting, NewNumeric, WindowsWhileWaiting, Free, Windows, Stop},
                               1,
                               false},
                      Scenario{"CloseOnTheFullDisk", {Close}, 1, true},
                      Scenario{"ExitOnTheFullDisk", {ExitOnScreen}, 1, true},
                      Scenario{"CloseWithAMeasurementArriving", {CloseArrival}, 1, true},
                      Scenario{"CloseWhileStopping", {HoldAndStop, CloseArrival}, 1, true}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Closing a task whose window layout cannot be stored (the disk full, no measurement waiting) says
// so once, in words and with the reason, instead of the driver's text for each open window.
TEST_F(OnlineSessionOnSmallDisk, AWindowLayoutThatCannotBeStoredIsSaidOnceWithItsReason) {
    StartProgram();
    NewTask(QStringLiteral("Layout"));
    Pick(QStringLiteral("Window"), QStringLiteral("New Numeric Window"));
    Pick(QStringLiteral("Window"), QStringLiteral("Cursor Values"));
    disk_->TakeAllSpace();
    messages.Clear();

    Pick(QStringLiteral("File"), QStringLiteral("Close"));
    EXPECT_FALSE(system().IsTaskOpen());
    ASSERT_EQ(messages.ShownIds(), std::vector<int>{DatabaseError}) << ShownTexts();
    EXPECT_EQ(messages.Shown().front().text.toStdString(),
              "Database error\n\nThe task's window layout could not be stored: database or disk is full.");
}

} // namespace
