#include "CGraphView.h"
#include "CurveEntry.h"
#include "NumView.h"
#include "OdbcTime.h"
#include "OnlineSessionFixture.h"
#include "RowsLeft.h"
#include "StoredWindowTypes.h"

#include <QImage>
#include <numeric>

namespace {

// The monitor's measurements lie this far apart, so that a few of them span a stretch of the
// graph's hour.
constexpr std::time_t Spacing = 30;

// What the monitor measures in turn on filters A and B, in mg/m³.
constexpr std::array<float, 2> ReadingsA{80.0f, 100.0f};
constexpr std::array<float, 2> ReadingsB{20.0f, 40.0f};

class OnlineWindowRange : public OnlineSession {
protected:
    // The monitor measures from now on, every sample Spacing seconds after the one before.
    void MeasureSpacedReadings() {
        monitor.WithState([start = std::time(nullptr)](MonitorState& state) {
            state.sampleSource = [start](MonitorState& s) {
                SimMeasurement sample;
                sample.counter = ++s.sampleCounter;
                sample.time = start + Spacing * sample.counter;
                const auto turn = static_cast<std::size_t>(sample.counter % 2);
                sample.filters[0].value = ReadingsA[turn];
                sample.filters[1].value = ReadingsB[turn];
                return sample;
            };
        });
    }

    // The open window of the view type that shows curves (the graphic window made at New, before
    // any gas was chosen, shows none).
    template <class ViewType> ViewType* WindowWithCurves() const {
        for (ChildFrame* frame : Main().ChildFrames()) {
            auto* view = dynamic_cast<ViewType*>(frame->GetActiveView());
            if (view != nullptr && !view->Settings().Curves().empty()) {
                return view;
            }
        }
        return nullptr;
    }

    // How many graphic and numeric windows the closed task stores with the range as its dates.
    static int StoredWindowsWithRange(const std::pair<std::time_t, std::time_t>& range) {
        CORecOpenWindows rows;
        rows.m_strFilter = "[WindowType] <= 1 AND [FirstMeasTime] = " + FormatOdbcTime(range.first) +
                           " AND [LastMeasTime] = " + FormatOdbcTime(range.second);
        rows.Open();
        return RowsLeft(rows);
    }
};

// Pixels of the colour inside the plot (its frame left out).
int CurvePixels(const CGraphView& view, std::uint32_t color) {
    const QImage& image = view.Surface();
    const QRect inside = view.PlotRect().adjusted(1, 1, -1, -1);
    const QColor wanted(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                        static_cast<int>(color >> 16 & 0xFF));
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += image.pixelColor(x, y) == wanted ? 1 : 0;
        }
    }
    return count;
}

// Windows stored before the task's first measurement keep their hour: stored and read back as
// the hour before the sequence's stop time, they follow the newest measurement like any window.
TEST_F(OnlineWindowRange, WindowsStoredBeforeTheFirstMeasurementKeepTheirHour) {
    MeasureSpacedReadings();
    StartProgram();
    NewTask(QStringLiteral("Stored early"));
    MeasureFilters({0, 1});
    Pick(QStringLiteral("Window"), QStringLiteral("New Graphic Window"));
    Pick(QStringLiteral("Window"), QStringLiteral("New Numeric Window"));
    const std::time_t stop = GetCurrentSequence().Settings().GetLastMeasTime();
    const std::pair<std::time_t, std::time_t> hour{stop - 3600, stop};

    Pick(QStringLiteral("File"), QStringLiteral("Close"));
    ASSERT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(StoredWindowTypes(),
              (std::vector<int>{StoredType::Numeric, StoredType::Graphic, StoredType::Graphic}));
    EXPECT_EQ(StoredWindowsWithRange(hour), 3);

    OpenTask(QStringLiteral("Stored early"));
    auto* graph = WindowWithCurves<CGraphView>();
    auto* numeric = WindowWithCurves<CNumView>();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(numeric, nullptr);
    for (const WindowSettings* settings : {&graph->Settings(), &numeric->Settings()}) {
        EXPECT_FALSE(settings->IsNumberMode());
        EXPECT_EQ(std::make_pair(settings->GetStoredFirstTime(), settings->GetRangeLastTime()), hour);
    }

    StartNow();
    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    std::vector<std::int32_t> numbers;
    std::time_t newest = 0;
    {
        CORecMeas meas;
        meas.m_strSort = "[MeasNo]";
        meas.Open();
        for (; !meas.IsEOF(); meas.MoveNext()) {
            numbers.push_back(meas.m_MeasNo);
            newest = meas.m_MeasTime;
        }
    }
    ASSERT_GE(numbers.size(), 3u);
    ASSERT_LT(static_cast<std::time_t>(numbers.size()) * Spacing, 3600)
        << "every measurement in the last hour";
    std::vector<std::int32_t> all(numbers.size());
    std::iota(all.begin(), all.end(), 1);
    ASSERT_EQ(numbers, all);

    // The numeric window lists every measurement, the graph keeps and draws them all over the
    // hour up to the newest.
    EXPECT_TRUE(WaitWithEvents([&] {
        numeric->repaint();
        return numeric->LastNumber() == numbers.back();
    }));
    EXPECT_EQ(numeric->FirstNumber(), 1);
    EXPECT_EQ(graph->Settings().GetRangeLastTime(), newest);
    EXPECT_EQ(graph->Settings().GetRangeEnd() - graph->Settings().GetRangeStart(), 3600);
    std::vector<std::int32_t> kept;
    for (std::size_t i = 0; i < graph->Data().CachedRecords(); ++i) {
        kept.push_back(graph->Data().CachedRecord(i).GetNumber());
    }
    EXPECT_EQ(kept, numbers);
    ASSERT_EQ(graph->Settings().Curves().size(), 2u);
    graph->repaint();
    const int firstX = graph->RecordX(graph->Data().CachedRecord(0));
    const int lastX = graph->RecordX(graph->Data().CachedRecord(graph->Data().CachedRecords() - 1));
    ASSERT_GT(lastX - firstX, 0);
    for (const CurveEntry& curve : graph->Settings().Curves()) {
        SCOPED_TRACE(curve.GetFilterLetter());
        EXPECT_GE(CurvePixels(*graph, curve.GetColor()), lastX - firstX);
    }
    // The only message: the new monitor's filters are read when the first task is made for it.
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{199});
}

} // namespace
