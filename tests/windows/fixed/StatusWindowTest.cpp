/*
 * Tests the status window against a connection that the test plays itself. Links hands the view
 * lambdas that read the fixture's state text, last record and received flag, and one that records
 * whether the window is open. Each NotifyAll on the connection subject makes the view refresh from
 * those lambdas. The second test opens the same view through a document template in a main frame's
 * MDI area, to check its placement and that a long state text fits.
 */
#include "FixedWindowsFixture.h"
#include "StatusView.h"
#include "Units.h"

#include <QLabel>

namespace {

// The connection as the window sees it, set by the test; the window refreshes when it notifies.
class StatusWindowTest : public FixedWindowsFixture {
protected:
    // The lambdas capture this, so the view must be gone before the fixture is. Each test destroys
    // the view or closes its document before returning.
    StatusLinks Links() {
        return {&connection, [this] { return state; }, [this] { return record; }, [this] { return received; },
                [this](bool open) { windowOpen = open; }};
    }

    static QString Text(const CStatusView& view, int id) { return view.Item<QLabel>(id)->text(); }

    // The value and unit texts of filters A to W.
    static std::vector<std::string> Values(const CStatusView& view) {
        std::vector<std::string> texts;
        // Filters 0 to 5 are A to W. Each entry is value, space and unit, so a filter with nothing
        // shown reads as a single space.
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
    // B is given a value here but stays blank below. W's 12000 is printed in exponent form, while
    // A's 350 and D's 2.5 get two decimals.
    record.SetFilterValue(1, 1e31f);
    record.SetFilterValue(5, 12000.0f);
    state = "Active";
    connection.NotifyAll();
    EXPECT_EQ(Text(*view, CStatusView::StateText), "Active");
    EXPECT_EQ(Text(*view, CStatusView::TimeText), "");
    EXPECT_EQ(Values(*view), std::vector<std::string>(6, " "));

    // Only once received is set are the time and values shown.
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

    // Destroying the view must report the window closed and detach it from the connection.
    view.reset();
    EXPECT_FALSE(windowOpen);
    EXPECT_TRUE(connection.Observers().empty());
}

} // namespace

#include "Application.h"
#include "DBDoc.h"
#include "MainFrame.h"
#include "MeasDocTemplate.h"
#include "TaskDocumentLinks.h"

#include <QCoreApplication>
#include <QMdiArea>

namespace {

// The window opened in a main frame's MDI area, as the program opens it.
TEST_F(StatusWindowTest, AnOpenedWindowLiesInTheAreaAndGrowsToALongerStateText) {
    Application app;
    MainFrame frame;
    app.SetMainWindow(&frame);
    // The template has id 135. Its frame factory makes a status frame and its view factory builds
    // the view from this fixture's links. The app takes ownership, so the raw pointer is kept
    // first.
    auto made = std::make_unique<CMeasDocTemplate>(
        135, QStringLiteral("Status "), [] { return std::make_unique<CStatusFrm>(); },
        [this](Document&) { return std::make_unique<CStatusView>(Links()); }, TaskDocumentLinks{});
    CMeasDocTemplate* status = made.get();
    app.AddDocTemplate(std::move(made));
    Document* document = status->CreateNewDocument();
    frame.resize(640, 520);
    frame.show();
    // Events are processed after showing the frame and after the initial update, so that the
    // geometry compared below is the laid-out one.
    QCoreApplication::processEvents();
    ChildFrame* window = status->CreateNewFrame(*document, &frame);
    ASSERT_NE(window, nullptr);
    status->InitialUpdateFrame(window, *document, true);
    QCoreApplication::processEvents();
    const auto inside = [&] { return frame.MdiArea()->viewport()->rect().contains(window->geometry()); };
    EXPECT_TRUE(inside());

    auto* view = dynamic_cast<CStatusView*>(window->GetActiveView());
    ASSERT_NE(view, nullptr);
    // This state text is far longer than the earlier ones. The label must widen to its size hint,
    // its right edge must stay within the view's viewport, and the child must still lie inside the
    // MDI area.
    state = "Delayed start at 24-05-01 23:59:58";
    connection.NotifyAll();
    QCoreApplication::processEvents();
    const QLabel* label = view->Item<QLabel>(CStatusView::StateText);
    EXPECT_EQ(label->text().toStdString(), state);
    EXPECT_GE(label->width(), label->sizeHint().width()) << "the whole text has room";
    EXPECT_LE(label->mapTo(view, QPoint(label->width(), 0)).x(), view->viewport()->width())
        << "and is not cut at the window's edge";
    EXPECT_TRUE(inside());
    // Closes the documents while the app and the frame still exist.
    app.CloseAllDocuments(true);
}

} // namespace
