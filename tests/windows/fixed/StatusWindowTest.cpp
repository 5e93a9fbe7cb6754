#include "FixedWindowsFixture.h"
#include "StatusView.h"
#include "Units.h"

#include <QLabel>

namespace {

// The connection as the window sees it, set by the test; the window refreshes when it notifies.
class StatusWindowTest : public FixedWindowsFixture {
protected:
    StatusLinks Links() {
        return {&connection, [this] { return state; }, [this] { return record; }, [this] { return received; },
                [this](bool open) { windowOpen = open; }};
    }

    static QString Text(const CStatusView& view, int id) { return view.Item<QLabel>(id)->text(); }

    // The value and unit texts of filters A to W.
    static std::vector<std::string> Values(const CStatusView& view) {
        std::vector<std::string> texts;
        for (int filter = 0; filter < 6; ++filter) {
            texts.push_back((Text(view, CStatusView::FirstValue + filter) + " " +
                             Text(view, CStatusView::FirstUnit + filter))
                                .toStdString());
        }
        return texts;
    }

    Subject connection;
    std::string state = "Idle";
    MeasRecord record;
    bool received = false;
    bool windowOpen = false;
};

TEST_F(StatusWindowTest, ShowsTheStateAndTheLastMeasurementPerFilter) {
    auto view = std::make_unique<CStatusView>(Links());
    EXPECT_TRUE(windowOpen);
    EXPECT_EQ(Text(*view, CStatusView::StateText), "Idle");
    EXPECT_EQ(Text(*view, CStatusView::FirstFilterName), "A: CO2");
    EXPECT_EQ(Text(*view, CStatusView::FirstFilterName + 1), "B: n/a");
    EXPECT_EQ(Text(*view, CStatusView::FirstFilterName + 5), "W: Water Vapour");

    // A record that arrived before the sequence's first measurement is not shown.
    record = Record(7, 350.0f, 2.5f);
    record.SetFilterValue(1, 1e31f);
    record.SetFilterValue(5, 12000.0f);
    state = "Active";
    connection.NotifyAll();
    EXPECT_EQ(Text(*view, CStatusView::StateText), "Active");
    EXPECT_EQ(Text(*view, CStatusView::TimeText), "");
    EXPECT_EQ(Values(*view), std::vector<std::string>(6, " "));

    received = true;
    connection.NotifyAll();
    EXPECT_FALSE(Text(*view, CStatusView::TimeText).isEmpty());
    EXPECT_EQ(Values(*view),
              (std::vector<std::string>{"350.00 ppm", " ", " ", "2.50 ppm", " ", "1.200e+04 ppm"}));

    // A change of the units shows at the next hint.
    GetSystemDatabase().SetGasConcUnit(GasUnit::Ppb);
    view->OnUpdate(nullptr, 14, nullptr);
    EXPECT_EQ(Values(*view)[0], "3.500e+05 ppb");
    EXPECT_EQ(Values(*view)[5], "1.200e+04 ppm");

    view.reset();
    EXPECT_FALSE(windowOpen);
    EXPECT_TRUE(connection.Observers().empty());
}

} // namespace
