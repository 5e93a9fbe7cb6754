#include "CGraphView.h"
#include "CalibrationAppFixture.h"
#include "CalibrationViewForm.h"
#include "CalibrationWindowForms.h"
#include "LostAtCloseText.h"
#include "NumView.h"
#include "ScreenBoxesAnsweredWithEnter.h"
#include "SimCommandSet.h"
#include "SmallTmpfs.h"
#include "StoredMeasNumbers.h"

#include <QTest>
#include <algorithm>
#include <ostream>

namespace {

constexpr int DatabaseError = 148;
constexpr int StartEvent = 5;
constexpr int StopEvent = 6;

// The calibration program with its own windows, its program folder on a small tmpfs (8 MB) that
// the test fills up and gives back (needs the right to mount; skipped without it).
class CalibrationFullDiskTest : public CalibrationAppFixture {
protected:
    void SetUp() override {
        CalibrationAppFixture::SetUp();
        disk_ = std::make_unique<SmallTmpfs>(folder.Path() / "disk", "size=8m");
        if (!disk_->Mounted()) {
            GTEST_SKIP() << "no small file system can be mounted here";
        }
        std::filesystem::copy(Base(), disk_->Path() / "program", std::filesystem::copy_options::recursive);
        system().SetBaseDirectory(disk_->Path() / "program");
        MakeConnection();
        InstallCalibrationWindowForms(CalibrationWindowLinksFor(*connection, sequence));
    }

    void TearDown() override {
        CalibrationAppFixture::TearDown();
        RemoveCalibrationWindowForms();
        disk_.reset();
    }

    CGraphView& Graph() {
        for (ChildFrame* frame : app->GetMainFrame()->ChildFrames()) {
            if (auto* view = dynamic_cast<CGraphView*>(frame->GetActiveView())) {
                return *view;
            }
        }
        throw std::runtime_error("no graphic window");
    }

    static std::vector<std::int32_t> Kept(const WindowData& data) {
        std::vector<std::int32_t> numbers;
        for (std::size_t i = 0; i < data.CachedRecords(); ++i) {
            numbers.push_back(data.CachedRecord(i).GetNumber());
        }
        return numbers;
    }

    std::string ShownTexts() const { return messages.ShownTexts(); }

    std::unique_ptr<SmallTmpfs> disk_;
};

// Calibration stores through the same path: measurements that waited for room are stored once
// there is room, also after Stop, and its windows show them while they wait and after; a stop on the full
// disk says that its sequence could not be closed, the next Start closes it first, and every measurement ends
// inside one closed sequence with one start and one stop event.
TEST_F(CalibrationFullDiskTest, MeasurementsStoredLateAreShownAndEndInOneClosedSequence) {
    CalibrationParts parts = CalibrationProgramParts(*connection, sequence);
    parts.common.dialogs.newTask = [] { return std::optional<std::string>("Full disk"); };
    parts.common.layout = nullptr;
    CCalibrationApp& calibration = MakeApp(std::move(parts));
    ASSERT_TRUE(calibration.InitInstance());
    ASSERT_TRUE(Pick("File", "New"));
    ASSERT_TRUE(system().IsTaskOpen());
    CGraphView& graph = Graph();
    messages.Clear();

    ASSERT_TRUE(Pick("Sequence", "Start..."));
    ASSERT_TRUE(WaitFor([] { return MeasurementStore::GetLastStored().GetNumber() >= 4; }));
    disk_->TakeAllSpace();
    ASSERT_TRUE(WaitFor([] { return GetMeasurementStore().CheckStoreState() >= 3; }));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{DatabaseError});
    const std::int32_t firstWaiting =
        MeasurementStore::GetLastStored().GetNumber() - GetMeasurementStore().CheckStoreState() + 1;

    messages.Clear();
    ASSERT_TRUE(Pick("Sequence", "Stop"));
    ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
    ASSERT_EQ(messages.ShownIds(), std::vector<int>{DatabaseError}) << ShownTexts();
    EXPECT_NE(ShownTexts().find("its sequence could not be closed"), std::string::npos) << ShownTexts();
    const std::int32_t firstRun = MeasurementStore::GetLastStored().GetNumber();
    // While they wait, the windows show every measurement received, as the status window shows
    // the newest: the graph, and a numeric window opened now.
    ASSERT_GT(GetMeasurementStore().CheckStoreState(), 0);
    EXPECT_EQ(Kept(graph.Data()), NumbersFromTo(1, firstRun));
    ASSERT_TRUE(Pick("Window", "New Numeric Window"));
    auto* table = dynamic_cast<CNumView*>(app->GetMainFrame()->ActiveChildFrame()->GetActiveView());
    ASSERT_NE(table, nullptr);
    table->RedrawNow(true);
    EXPECT_EQ(Kept(table->Data()), NumbersFromTo(1, firstRun));
    ASSERT_GT(GetMeasurementStore().CheckStoreState(), 0);

    disk_->GiveRoomBack();
    // Stored, and the sequence closed with the next one prepared.
    ASSERT_TRUE(WaitFor(
        [] { return GetMeasurementStore().CheckStoreState() == 0 && StoredSequences().size() == 2; }));
    EXPECT_EQ(StoredMeasNumbers(), NumbersFromTo(1, firstRun));
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<std::int32_t> kept = Kept(graph.Data());
        return !kept.empty() && kept.back() == firstRun;
    })) << testing::PrintToString(Kept(graph.Data()))
        << " up to " << firstRun;
    EXPECT_EQ(Kept(graph.Data()), NumbersFromTo(1, firstRun));
    EXPECT_GT(firstRun, firstWaiting);

    // The next sequence follows the closed one; the window goes on with it.
    messages.Clear();
    ASSERT_TRUE(Pick("Sequence", "Start..."));
    ASSERT_TRUE(WaitFor([&] { return MeasurementStore::GetLastStored().GetNumber() >= firstRun + 3; }));
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<std::int32_t> kept = Kept(graph.Data());
        return !kept.empty() && kept.back() >= firstRun + 3;
    }));
    EXPECT_EQ(Kept(graph.Data()), NumbersFromTo(1, Kept(graph.Data()).back()));
    ASSERT_TRUE(Pick("Sequence", "Stop"));
    ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{}) << ShownTexts();
    const std::int32_t last = MeasurementStore::GetLastStored().GetNumber();

    EXPECT_EQ(StoredMeasNumbers(), NumbersFromTo(1, last));
    const std::vector<CalibrationSequenceRow> rows = StoredSequences();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::make_pair(rows[0].startNum, rows[0].stopNum), std::make_pair(1, firstRun));
    EXPECT_EQ(std::make_pair(rows[1].startNum, rows[1].stopNum), std::make_pair(firstRun + 1, last));
    const std::vector<int> events = StoredEventTypes();
    EXPECT_EQ(std::count(events.begin(), events.end(), StartEvent), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), StopEvent), 2);
}

// The task's monitor (its serial number and the filters' part numbers), stored with the first
// measurement of a calibration task, goes with it also when that measurement waited for room and
// its sequence was stopped before there was room again: the task then holds what a task that
// never met a full disk holds.
TEST_F(CalibrationFullDiskTest, FirstMeasurementsStoredLateKeepTheTasksMonitor) {
    std::string description = "Reference";
    CalibrationParts parts = CalibrationProgramParts(*connection, sequence);
    parts.common.dialogs.newTask = [&description] { return std::optional<std::string>(description); };
    parts.common.layout = nullptr;
    CCalibrationApp& calibration = MakeApp(std::move(parts));
    ASSERT_TRUE(calibration.InitInstance());
    const auto measureAndStop = [this](std::function<void()> whileMeasuring) {
        ASSERT_TRUE(Pick("Sequence", "Start..."));
        ASSERT_TRUE(WaitFor([] { return MeasurementStore::GetLastStored().GetNumber() >= 1; }));
        whileMeasuring();
        ASSERT_TRUE(Pick("Sequence", "Stop"));
        ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
    };
    const auto storedGlobal = [] {
        TaskGlobalRow row;
        CORecMeasGlobal global;
        global.BindOwner(&row);
        global.Open();
        return row;
    };

    ASSERT_TRUE(Pick("File", "New"));
    measureAndStop([] {});
    const TaskGlobalRow reference = storedGlobal();
    EXPECT_EQ(reference.serialNumber, "T0001234");
    EXPECT_EQ(reference.uaNumbers[0], "0936");

    description = "Late";
    ASSERT_TRUE(Pick("File", "New"));
    disk_->TakeAllSpace();
    measureAndStop([] { ASSERT_TRUE(WaitFor([] { return GetMeasurementStore().CheckStoreState() >= 2; })); });
    disk_->GiveRoomBack();
    ASSERT_TRUE(WaitFor(
        [] { return GetMeasurementStore().CheckStoreState() == 0 && StoredSequences().size() == 2; }));
    const TaskGlobalRow late = storedGlobal();
    EXPECT_EQ(late.serialNumber, reference.serialNumber);
    EXPECT_EQ(late.uaNumbers, reference.uaNumbers);
    EXPECT_EQ(StoredSequences().front().startNum, 1);
}

} // namespace

namespace {

// How the task is closed while measurements wait for room on the disk.
enum class Closing {
    ExitMeasuring,      // File > Exit while measuring, every box a real one answered with Enter
    ExitStopped,        // Sequence > Stop first, then File > Exit, the boxes as above
    CloseArrival,       // File > Close while measuring; a sample arrives while the task closes
    CloseWhileStopping, // the monitor held up, Sequence > Stop, then File > Close; a sample arrives
};

const char* ClosingText(Closing closing) {
    switch (closing) {
    case Closing::ExitMeasuring:
        return "ExitMeasuring";
    case Closing::ExitStopped:
        return "ExitStopped";
    case Closing::CloseArrival:
        return "CloseArrival";
    case Closing::CloseWhileStopping:
        return "CloseWhileStopping";
    }
    return "";
}

void PrintTo(Closing closing, std::ostream* out) {
    *out << ClosingText(closing);
}

std::string ClosingName(const testing::TestParamInfo<Closing>& info) {
    return ClosingText(info.param);
}

class CalibrationCloseOnFullDisk : public CalibrationFullDiskTest,
                                   public testing::WithParamInterface<Closing> {
protected:
    void SetUp() override {
        linkTimeout = 120000; // a monitor held up keeps the stop going
        CalibrationFullDiskTest::SetUp();
    }
    void TearDown() override {
        LetTheMonitorGo();
        CalibrationFullDiskTest::TearDown();
    }
    void LetTheMonitorGo() {
        if (frozen_) {
            frozen_ = false;
            monitor.Resume();
        }
    }
    bool frozen_ = false;
};

// The program ends or closes the task without hanging, and says in one message every measurement
// received and not stored (also one that arrived while the task closed), and that the window
// layout could not be stored either; those named are exactly the ones missing from the task.
TEST_P(CalibrationCloseOnFullDisk, EndsOrClosesNamingExactlyTheMeasurementsNotStored) {
    const Closing closing = GetParam();
    CalibrationParts parts = CalibrationProgramParts(*connection, sequence);
    parts.common.dialogs.newTask = [] { return std::optional<std::string>("Full disk"); };
    CCalibrationApp& calibration = MakeApp(std::move(parts));
    ASSERT_TRUE(calibration.InitInstance());
    ASSERT_TRUE(Pick("File", "New"));
    ASSERT_TRUE(system().IsTaskOpen());
    ASSERT_TRUE(Pick("Sequence", "Start..."));
    ASSERT_TRUE(WaitFor([] { return MeasurementStore::GetLastStored().GetNumber() >= 4; }));
    disk_->TakeAllSpace();
    ASSERT_TRUE(WaitFor([] { return GetMeasurementStore().CheckStoreState() >= 3; }));
    const std::int32_t firstWaiting =
        MeasurementStore::GetLastStored().GetNumber() - GetMeasurementStore().CheckStoreState() + 1;
    const bool exits = closing == Closing::ExitMeasuring || closing == Closing::ExitStopped;
    if (closing == Closing::ExitStopped) {
        ASSERT_TRUE(Pick("Sequence", "Stop"));
        ASSERT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
    }
    if (closing == Closing::CloseWhileStopping) {
        monitor.Freeze();
        frozen_ = true;
        ASSERT_TRUE(Pick("Sequence", "Stop"));
        ASSERT_EQ(connection->GetState(), MonitorConnection::Stopping);
    }
    const bool underWay = connection->GetState() != MonitorConnection::Idle;
    const std::int32_t receivedBefore = MeasurementStore::GetLastStored().GetNumber();
    messages.Clear();

    std::vector<MessageBoxRequest> shown;
    if (exits) {
        ScreenBoxesAnsweredWithEnter screen;
        ASSERT_TRUE(Pick("File", "Exit"));
        ASSERT_TRUE(WaitFor([&] { return calibration.MainWindow() == nullptr; }));
        shown = screen.shown;
    } else {
        messages.SetResponder([this](const MessageBoxRequest& request) {
            if (request.stringId == 167) {
                monitor.WithState([](MonitorState& state) {
                    state.samples.push_back(DefaultSample(state, std::time(nullptr)));
                });
                LetTheMonitorGo();
            }
            return DialogResult::Ok;
        });
        ASSERT_TRUE(Pick("File", "Close"));
        ASSERT_TRUE(WaitFor([] { return !system().IsTaskOpen(); }));
        messages.SetResponder({});
        shown = messages.Shown();
    }
    const std::int32_t last = MeasurementStore::GetLastStored().GetNumber();
    if (!exits) {
        EXPECT_GT(last, receivedBefore) << "a sample arrived while the task closed";
    }
    std::vector<int> ids;
    for (const MessageBoxRequest& request : shown) {
        ids.push_back(request.stringId);
    }
    const std::vector<int> expected =
        underWay ? std::vector<int>{167, DatabaseError} : std::vector<int>{DatabaseError};
    EXPECT_EQ(ids, expected) << messages.ShownTexts();
    ASSERT_FALSE(shown.empty());
    const std::string said = LostAtCloseText(firstWaiting, last, !exits);
    const std::string text = shown.back().text.toStdString();
    EXPECT_TRUE(text.ends_with("\n\n" + said)) << text;

    disk_->GiveRoomBack();
    EXPECT_EQ(StoredMeasNumbers(), NumbersFromTo(1, firstWaiting - 1)) << "those named are the ones missing";
}

INSTANTIATE_TEST_SUITE_P(Closings, CalibrationCloseOnFullDisk,
                         testing::Values(Closing::ExitMeasuring, Closing::ExitStopped, Closing::CloseArrival,
                                         Closing::CloseWhileStopping),
                         ClosingName);

} // namespace

namespace {

// Closing a task whose window layout cannot be stored (the disk full, no measurement waiting) says
// so once, in words and with the reason, instead of the driver's text for each open window.
TEST_F(CalibrationFullDiskTest, AWindowLayoutThatCannotBeStoredIsSaidOnceWithItsReason) {
    CalibrationParts parts = CalibrationProgramParts(*connection, sequence);
    parts.common.dialogs.newTask = [] { return std::optional<std::string>("Layout"); };
    CCalibrationApp& calibration = MakeApp(std::move(parts));
    ASSERT_TRUE(calibration.InitInstance());
    ASSERT_TRUE(Pick("File", "New"));
    ASSERT_TRUE(Pick("Window", "New Numeric Window"));
    disk_->TakeAllSpace();
    messages.Clear();

    ASSERT_TRUE(Pick("File", "Close"));
    EXPECT_FALSE(system().IsTaskOpen());
    ASSERT_EQ(messages.ShownIds(), std::vector<int>{DatabaseError}) << ShownTexts();
    EXPECT_EQ(messages.Shown().front().text.toStdString(),
              "Database error\n\nThe task's window layout could not be stored: database or disk is full.");
}

} // namespace
