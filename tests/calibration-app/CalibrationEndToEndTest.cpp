#include "BankRecordsets.h"
#include "BankReport.h"
#include "CGraphView.h"
#include "CalibrationAppFixture.h"
#include "CalibrationViewForm.h"
#include "CalibrationWindowForms.h"
#include "GraphMouse.h"
#include "OpticalFilterTable.h"
#include "QtTestApplication.h"
#include "SimFilterInformation.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

namespace Cmd = CalibrationCommand;

// The signals the simulated monitor reports, in millivolts, by the gas the test lets flow.
enum class Gas { Zero, Humid, SpanA };

std::array<float, 6> SignalsOf(Gas gas) {
    switch (gas) {
    case Gas::Humid:
        return {520.0f, 420.0f, 320.0f, 220.0f, 120.0f, 1000.0f};
    case Gas::SpanA:
        return {700.0f, 400.0f, 300.0f, 200.0f, 100.0f, 800.0f};
    default:
        return {500.0f, 400.0f, 300.0f, 200.0f, 100.0f, 800.0f};
    }
}

// The program's own parts (windows in their calibration forms, dialogs, the report), a monitor
// whose filter A is a known optical filter, and the gas on the monitor chosen by the test.
class CalibrationEndToEndTest : public CalibrationAppFixture {
protected:
    void SetUp() override {
        CalibrationAppFixture::SetUp();
        monitor.WithState([this](MonitorState& state) {
            state.uaNumbers[0] = "0936";
            state.calibrationTemperature = 20.0f;
            state.sampleSource = [this](MonitorState& s) {
                SimMeasurement sample;
                sample.counter = ++s.sampleCounter;
                const std::array<float, 6> readings = SignalsOf(gas.load());
                for (std::size_t filter = 0; filter < readings.size(); ++filter) {
                    sample.filters[filter].value = readings[filter];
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

    // One calibration sequence with the gas: started, at least six samples, stopped. Gives the
    // numbers of its first and last sample.
    std::pair<int, int> RunSequence(Gas flowing) {
        // The sequences of a task are told apart by the times of their samples (whole seconds):
        // each starts in a second of its own.
        const std::time_t previous = std::time(nullptr);
        EXPECT_TRUE(WaitFor([&] { return std::time(nullptr) > previous; }));
        gas = flowing;
        const int before = GetMeasurementStore().GetLastStored().GetNumber();
        app->DispatchCommand(Cmd::StartSequence);
        EXPECT_TRUE(WaitFor([&] { return GetMeasurementStore().GetLastStored().GetNumber() >= before + 6; }));
        app->DispatchCommand(Cmd::StopSequence);
        EXPECT_TRUE(WaitFor([&] { return connection->GetState() == MonitorConnection::Idle; }));
        const std::time_t stopped = std::time(nullptr);
        EXPECT_TRUE(WaitFor([&] { return std::time(nullptr) > stopped; }));
        return {before + 1, GetMeasurementStore().GetLastStored().GetNumber()};
    }

    // The graphic window, maximized in the main window.
    CGraphView& Graph() {
        for (ChildFrame* frame : app->GetMainFrame()->ChildFrames()) {
            if (auto* view = dynamic_cast<CGraphView*>(frame->GetActiveView())) {
                app->GetMainFrame()->resize(1200, 900);
                frame->showMaximized();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
                return *view;
            }
        }
        throw std::runtime_error("no graphic window");
    }

    // Drags the cursors over the inner samples of a sequence and marks the interval.
    void MarkInside(CGraphView& view, std::pair<int, int> numbers) {
        DragGraphCursors(view, numbers.first + 1, numbers.second - 1);
        EXPECT_TRUE(view.OnCommand(CalibrationWindowCommand::MarkInterval));
    }

    std::atomic<Gas> gas{Gas::Zero};
};

// Filter A's values as the calculation must give them from the marked averages (volts, kelvin):
// the optical filter's coefficients, the system gain and the span gas's concentration in mg/m³.
struct ExpectedValues {
    double offsetA = 0.0;
    double offsetW = 0.0;
    double humidityA = 0.0;
    double spanA = 0.0;
};

ExpectedValues ExpectFromAverages(const MarkedIntervals& marks, const OpticalFilterEntry& filterA,
                                  double systemGain, double spanMgPerM3) {
    constexpr double Reference = 293.15;
    constexpr double AlphaW = -0.0023;
    const auto offsetFrom20 = [](const MeasRecord& average) {
        return static_cast<double>(average.GetFilterValue(6)) - Reference;
    };
    const auto signal = [](const MeasRecord& average, int channel) {
        return static_cast<double>(average.GetFilterValue(channel));
    };
    const auto factorA = [&](const MeasRecord& average) {
        return filterA.alpha * offsetFrom20(average) + 1.0;
    };
    const auto factorW = [&](const MeasRecord& average) { return AlphaW * offsetFrom20(average) + 1.0; };
    const double quotient = 213.5 / systemGain;
    const double gain = quotient >= 0.3 && quotient <= 3.0 ? quotient : 1.0;

    ExpectedValues expected;
    const MeasRecord& zero = marks.ZeroPoint().average;
    expected.offsetA = signal(zero, 0) / factorA(zero);
    expected.offsetW = signal(zero, 5) / factorW(zero);
    const auto humidityResponse = [&](const MeasRecord& average) {
        const double w = std::max((signal(average, 5) - expected.offsetW * factorW(average)) * gain, 0.0);
        const double t = offsetFrom20(average);
        return w * (1.0 + filterA.humidityA * t) + filterA.humidityB * w * w * (1.0 + filterA.humidityC * t) +
               filterA.humidityE * w * w * w * (1.0 + filterA.humidityD * t);
    };
    const MeasRecord& humid = marks.HumidityInterference().average;
    expected.humidityA = (signal(humid, 0) - expected.offsetA * factorA(humid)) / humidityResponse(humid);
    const MeasRecord& span = marks.SpanHigh(0).average;
    const double netA =
        signal(span, 0) - expected.offsetA * factorA(span) - expected.humidityA * humidityResponse(span);
    expected.spanA = spanMgPerM3 * (1.0 - filterA.beta * offsetFrom20(span)) / netA;
    return expected;
}

void ExpectRelativelyNear(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-4) << what;
}

TEST_F(CalibrationEndToEndTest, ATaskFromSequencesToTheDownloadedAndPrintedBanks) {
    CalibrationParts parts = CalibrationProgramParts(*connection, sequence);
    parts.common.dialogs.newTask = [] { return std::optional<std::string>("End to end"); };
    parts.common.layout = nullptr;
    CCalibrationApp& calibration = MakeApp(std::move(parts));
    ASSERT_TRUE(calibration.InitInstance());
    calibration.DispatchCommand(StandardCommand::FileNew);
    ASSERT_TRUE(system().IsTaskOpen());
    messages.Clear();

    // Three calibration sequences: zero gas, humid air for the humidity interference and the
    // water-vapour span, and span gas on filter A.
    CalibrationSequenceSettings& settings = sequence.Settings();
    settings.SetCaliMode(CaliMode::ZeroPoint);
    const auto zero = RunSequence(Gas::Zero);
    settings.SetCaliMode(CaliMode::HumidityInterference);
    settings.SetHumidityInterference(true);
    settings.SetWaterSpan(true);
    settings.SetHumiSpan(10000.0f);
    const auto humid = RunSequence(Gas::Humid);
    settings.SetCaliMode(CaliMode::OnePointSpan);
    settings.SetHumidityInterference(false);
    settings.SetWaterSpan(false);
    settings.SetSpanFilter(0);
    settings.SetCaliHighConc(true);
    // 500 ppm of filter A's gas at 101.3 kPa.
    system().SetGasConcUnit(GasUnit::Ppm);
    system().SetPressureUnit(PressureUnit::KiloPascal);
    settings.SetAirPressure(101.3f);
    settings.SetConcSpanHigh(500.0f);
    const auto span = RunSequence(Gas::SpanA);
    EXPECT_TRUE(messages.Shown().empty());

    // The graph over every sample, the Cursor Values window open, an interval marked in each.
    calibration.DispatchCommand(Cmd::CursorValues);
    CGraphView& graph = Graph();
    graph.Settings().SetNumberMode(true);
    graph.Settings().SetRangeFirstNum(1);
    graph.Settings().SetRangeLastNum(span.second);
    graph.ReloadData();
    graph.RedrawNow(true);
    CursorSourceInstance().SetCursorSource(&graph.Definition());
    // The first press on the window only activates it.
    MouseOnGraph(graph, QEvent::MouseButtonPress, zero.first);
    MouseOnGraph(graph, QEvent::MouseButtonRelease, zero.first);
    for (const auto& numbers : {zero, humid, span}) {
        MarkInside(graph, numbers);
    }
    const MarkedIntervals& marks = GetMarkedIntervals();
    EXPECT_EQ(marks.ZeroPoint().start.GetNumber(), zero.first + 1);
    EXPECT_EQ(marks.HumidityInterference().start.GetNumber(), humid.first + 1);
    EXPECT_EQ(marks.HumiditySpan().start.GetNumber(), humid.first + 1);
    EXPECT_EQ(marks.SpanHigh(0).start.GetNumber(), span.first + 1);
    EXPECT_TRUE(messages.Shown().empty());

    // Calculate: the result dialog lists what was calculated.
    bool resultShown = false;
    AnswerNextModal([&](QWidget* dialog) {
        resultShown = dialog->windowTitle() == QStringLiteral("Calculation finished");
        ClickButton(dialog, QStringLiteral("OK"));
    });
    calibration.DispatchCommand(Cmd::Calculate);
    EXPECT_TRUE(resultShown);
    EXPECT_TRUE(messages.Shown().empty());
    const CalibrationValues& working = connection->GetMonitor().GetCalibrationValues();
    EXPECT_NEAR(working.banks[0].offsetFactor, 0.5f, 1e-4f);
    EXPECT_NEAR(working.water.offsetFactor, 0.8f, 1e-4f);
    // The span gas in mg/m³ at 20 °C: ppm × molecular weight × pressure / (R × T).
    const double molecularWeight = SimMolecularWeight(0);
    const double spanMgPerM3 = 500.0 * molecularWeight * 101.3 * 1000.0 / (8314.3 * 293.15);
    const ExpectedValues expected =
        ExpectFromAverages(marks, *OpticalFilterTable::Instance().Find("0936"),
                           connection->GetMonitor().GetMonitorValue(10), spanMgPerM3);
    ExpectRelativelyNear(working.banks[0].offsetFactor, expected.offsetA, "offset factor A");
    ExpectRelativelyNear(working.water.offsetFactor, expected.offsetW, "offset factor W");
    ExpectRelativelyNear(working.banks[0].humidityFactor, expected.humidityA, "humidity factor A");
    ExpectRelativelyNear(working.banks[0].spanFactor1, expected.spanA, "span factor 1 of A");
    EXPECT_EQ(working.banks[0].molecularWeight, SimMolecularWeight(0));
    EXPECT_NEAR(working.banks[0].concentrationHigh, spanMgPerM3, spanMgPerM3 * 1e-4);

    // Download into the active banks: the monitor holds them, and so does its stored current set.
    const int bank = settings.GetActiveBank(0);
    AnswerNextModal([&](QWidget* sheet) { ClickButton(sheet, QStringLiteral("OK")); });
    calibration.DispatchCommand(Cmd::DownloadValues);
    EXPECT_TRUE(messages.Shown().empty());
    const FilterBank& downloaded =
        connection->GetMonitor().Setup().channels[0].banks[static_cast<std::size_t>(bank)];
    EXPECT_NEAR(downloaded.offsetFactor, 0.5f, 1e-4f);
    const std::string offsetKey = "F_A," + std::to_string(bank + 1) + ",";
    const bool written = monitor.WithState([&](MonitorState& state) {
        for (const auto& [key, value] : state.parameters) {
            if (key.starts_with(offsetKey) && value.find("5.0") != std::string::npos) {
                return true;
            }
        }
        return false;
    });
    EXPECT_TRUE(written);
    CORecBankSet sets;
    const std::int32_t current = sets.FindBankSet(BankSetCurrent, "T0001234");
    ASSERT_GE(current, 0);
    ASSERT_TRUE(sets.LoadBankSet(current));
    EXPECT_NEAR(sets.BankSetSetup().channels[0].banks[static_cast<std::size_t>(bank)].offsetFactor, 0.5f,
                1e-4f);

    // Print all Banks into a PDF: sixteen pages, the first of which carries filter A's values.
    QTemporaryDir output;
    calibration.Printer().setOutputFormat(QPrinter::PdfFormat);
    calibration.Printer().setOutputFileName(output.filePath("banks.pdf"));
    AnswerNextModal([](QWidget* dialog) {
        if (auto* print = qobject_cast<QPrintDialog*>(dialog)) {
            print->accept();
        }
    });
    calibration.DispatchCommand(Cmd::PrintAllBanks);
    QFile pdf(output.filePath("banks.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().contains("/Count 16"));
    BankReportMetrics metrics;
    metrics.lineHeight = 20;
    metrics.rightEdge = 1000;
    metrics.unitWidth = 80;
    metrics.pageHeight = 1400;
    const BankReport report(connection->GetMonitor(), settings, std::time(nullptr), metrics);
    bool offsetPrinted = false;
    for (int page = 1; page <= 3; ++page) {
        for (const ReportText& text : report.PageTexts(page)) {
            offsetPrinted = offsetPrinted || text.text == ReportFactorText(downloaded.offsetFactor);
        }
    }
    EXPECT_TRUE(offsetPrinted);
    EXPECT_TRUE(messages.Shown().empty());
}

} // namespace
