// The calibration program's pictures of the manual: the main window with a graph in its
// calibration form and marked intervals, and the calibration sequence settings sheet.
#include "CGraphView.h"
#include "CalibrationAppFixture.h"
#include "CalibrationSequenceSheet.h"
#include "CalibrationViewForm.h"
#include "CalibrationWindowForms.h"
#include "GraphMouse.h"
#include "ManualImages.h"
#include "QtTestApplication.h"

#include <QMouseEvent>
#include <QTest>
#include <array>
#include <atomic>
#include <cmath>

namespace {

namespace Cmd = CalibrationCommand;

// Zero air, then span gas on filter A that settles after a few samples; the signals in
// millivolts carry a little noise, as a real monitor's do.
class CalibrationScreenshots : public CalibrationAppFixture {
protected:
    void SetUp() override {
        CalibrationAppFixture::SetUp();
        monitor.WithState([this](MonitorState& state) {
            state.uaNumbers[0] = "0936";
            state.calibrationTemperature = 20.0f;
            state.sampleSource = [this](MonitorState& s) {
                SimMeasurement sample;
                sample.counter = ++s.sampleCounter;
                const int step = ++samples;
                const float noise = 4.0f * std::sin(static_cast<float>(step) * 1.7f);
                const float settled = span.load() ? 1.0f - std::exp(-static_cast<float>(step) / 4.0f) : 0.0f;
                const std::array<float, 6> base = {500.0f, 400.0f, 300.0f, 200.0f, 100.0f, 800.0f};
                for (std::size_t filter = 0; filter < base.size(); ++filter) {
                    const float gas = filter == 0 ? 200.0f * settled : 0.0f;
                    sample.filters[filter].value =
                        base[filter] + gas + noise * static_cast<float>(filter + 1) / 3.0f;
                }
                return sample;
            };
        });
        MakeConnection();
        InstallCalibrationWindowForms(CalibrationWindowLinksFor(*connection, sequence));
    }

    void TearDown() override {
        CalibrationAppFixture::TearDown();
        RemoveCalibrationWindowForms();
    }

    // One calibration sequence of at least count samples; gives its first and last number.
    std::pair<int, int> RunSequence(bool spanGas, int count) {
        // The sequences of a task are told apart by the times of their samples: each starts in a
        // second of its own.
        const std::time_t previous = std::time(nullptr);
        EXPECT_TRUE(WaitFor([&] { return std::time(nullptr) > previous; }));
        span = spanGas;
        samples = 0;
        const int before = GetMeasurementStore().GetLastStored().GetNumber();
        app->DispatchCommand(Cmd::StartSequence);
        EXPECT_TRUE(
            WaitFor([&] { return GetMeasurementStore().GetLastStored().GetNumber() >= before + count; }));
        app->DispatchCommand(Cmd::StopSequence);
        EXPECT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
        const std::time_t stopped = std::time(nullptr);
        EXPECT_TRUE(WaitFor([&] { return std::time(nullptr) > stopped; }));
        return {before + 1, GetMeasurementStore().GetLastStored().GetNumber()};
    }

    // Drags the cursors from first to last and marks the interval, as the user does.
    static void Mark(CGraphView& view, int first, int last) {
        DragGraphCursors(view, first, last);
        EXPECT_TRUE(view.OnCommand(CalibrationWindowCommand::MarkInterval));
    }

    std::atomic<bool> span{false};
    std::atomic<int> samples{0};
};

TEST_F(CalibrationScreenshots, CalibrationProgram) {
    const std::filesystem::path images = ManualImageFolder(folder.Path() / "images");
    CalibrationParts parts = CalibrationProgramParts(*connection, sequence);
    parts.common.dialogs.newTask = [] { return std::optional<std::string>("Span check, March"); };
    parts.common.layout = nullptr;
    CCalibrationApp& calibration = MakeApp(std::move(parts));
    ASSERT_TRUE(calibration.InitInstance());
    calibration.DispatchCommand(StandardCommand::FileNew);
    ASSERT_TRUE(system().IsTaskOpen());
    // The first connection of this monitor reads its filter information and says so.
    messages.Clear();

    CalibrationSequenceSettings& settings = sequence.Settings();
    settings.SetCaliMode(CaliMode::ZeroPoint);
    const auto zero = RunSequence(false, 14);
    settings.SetCaliMode(CaliMode::OnePointSpan);
    settings.SetSpanFilter(0);
    settings.SetCaliHighConc(true);
    settings.SetConcSpanHigh(500.0f);
    const auto spanGas = RunSequence(true, 18);

    calibration.DispatchCommand(Cmd::CursorValues);
    CGraphView* graph = nullptr;
    MainFrame* frame = calibration.GetMainFrame();
    for (ChildFrame* child : frame->ChildFrames()) {
        if (auto* view = dynamic_cast<CGraphView*>(child->GetActiveView())) {
            graph = view;
        }
    }
    ASSERT_NE(graph, nullptr);
    frame->resize(1000, 620);
    calibration.DispatchCommand(StandardCommand::WindowTileVertical);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    graph->Settings().SetNumberMode(true);
    graph->Settings().SetRangeFirstNum(1);
    graph->Settings().SetRangeLastNum(spanGas.second);
    graph->ReloadData();
    graph->RedrawNow(true);
    CursorSourceInstance().SetCursorSource(&graph->Definition());
    // The first press on the window only activates it.
    MouseOnGraph(*graph, QEvent::MouseButtonPress, zero.first);
    MouseOnGraph(*graph, QEvent::MouseButtonRelease, zero.first);
    Mark(*graph, zero.first + 3, zero.second - 2);
    Mark(*graph, spanGas.second - 8, spanGas.second - 2);
    EXPECT_TRUE(GetMarkedIntervals().ZeroPoint().IsMarked());
    EXPECT_TRUE(GetMarkedIntervals().SpanHigh(0).IsMarked());
    TakeManualPicture(*frame, images / "calibration-main.png");

    CCalibrationSequenceSheet sheet(settings, false,
                                    {connection->GetMonitor(), settings, connection.get(), true});
    sheet.EnsureCreated();
    TakeManualPicture(sheet, images / "calibration-sequence.png");
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{});
}

} // namespace
