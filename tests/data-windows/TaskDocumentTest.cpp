/*
 * Tests how a task document of the measurement window templates closes: through CloseOpenTask, by
 * closing one document, through ConfirmCloseTask, and by closing all documents. Each runs against
 * the fixture's fake measurement, counting layout and message sink. The case tables give, for each
 * task state, measurement state and answer to string 167, whether the close goes through and
 * whether the user was asked. They also give whether the measurement stops, whether the layout is
 * saved and whether the task stays open. Opening is checked for the layout restore and for which
 * views receive task hints.
 */
#include "StandardCommands.h"
#include "TaskWindowsFixture.h"

namespace {

using TaskDocumentTest = TaskWindowsFixture;

// One row of the CloseOpenTask table: the first four fields set up the state, and the rest are the
// expected outcomes.
struct CloseTaskCase {
    const char* name;
    bool taskOpen;
    bool measuring;
    MessageAnswer answer;
    bool closed;        // CloseOpenTask's result
    bool asked;         // string 167 was shown
    bool stopped;       // the measurement was stopped
    bool saved;         // the window layout was saved
    bool taskOpenAfter; // the task-open flag afterwards
};

TEST_F(TaskDocumentTest, ClosingTheTaskAsksWhileMeasuringAndSavesTheLayout) {
    const CloseTaskCase cases[] = {
        {"no task", false, true, MessageAnswer::Ok, true, false, false, false, false},
        {"idle", true, false, MessageAnswer::Ok, true, false, false, true, false},
        {"measuring, cancel", true, true, MessageAnswer::Cancel, false, true, false, false, true},
        {"measuring, ok", true, true, MessageAnswer::Ok, true, true, true, true, false},
    };
    // One document serves all rows. The fixture's links point at measurement and layout, so each
    // row resets those objects by assignment instead of replacing them.
    CDBDoc& document = OpenTaskDocument();
    for (const CloseTaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        sink->shown.clear();
        sink->answer = c.answer;
        measurement = FakeMeasurement{};
        measurement.measuring = c.measuring;
        layout = CountingLayout{};
        system().SetTaskOpen(c.taskOpen);

        // Worked row "measuring, cancel": the task is open and measuring, so string 167 is shown
        // with OkCancel. Cancel leaves the measurement running, saves no layout and keeps the task
        // open, so CloseOpenTask returns false.
        EXPECT_EQ(document.CloseOpenTask(), c.closed);
        EXPECT_EQ(sink->Ids(), c.asked ? std::vector<int>{167} : std::vector<int>{});
        if (c.asked) {
            EXPECT_EQ(sink->shown[0].buttons, MessageButtons::OkCancel);
        }
        EXPECT_EQ(measurement.stops, c.stopped ? 1 : 0);
        EXPECT_EQ(layout.saves, c.saved ? 1 : 0);
        EXPECT_EQ(system().IsTaskOpen(), c.taskOpenAfter);
    }
}

TEST_F(TaskDocumentTest, ADocumentWhoseTaskStaysOpenKeepsItsWindows) {
    CDBDoc& document = OpenTaskDocument();
    system().SetTaskOpen(true);
    measurement.measuring = true;
    sink->answer = MessageAnswer::Cancel;
    // Declining also refuses the close of the document itself: it and both its windows stay, and
    // the measurement keeps running.
    EXPECT_FALSE(graphic->CloseDocument(document));
    EXPECT_EQ(graphic->Documents().size(), 1u);
    EXPECT_EQ(OpenWindows(), 2u);
    EXPECT_TRUE(measurement.measuring);

    sink->answer = MessageAnswer::Ok;
    EXPECT_TRUE(graphic->CloseDocument(document));
    EXPECT_TRUE(graphic->Documents().empty());
    EXPECT_EQ(OpenWindows(), 0u);
    EXPECT_EQ(measurement.stops, 1);
    EXPECT_EQ(layout.saves, 1);
    EXPECT_FALSE(system().IsTaskOpen());
}

TEST_F(TaskDocumentTest, OpeningRestoresTheWindowsAndHintsReachTheViewsOfTheOpenTask) {
    CDBDoc& document = OpenTaskDocument();
    // Opening restores the saved window layout exactly once.
    EXPECT_TRUE(document.OnOpenDocument(QStringLiteral("ignored")));
    EXPECT_EQ(layout.restores, 1);

    for (HintView* view : views) {
        view->hints.clear(); // the initial update
    }
    SetTaskDocument(&document);
    UpdateTaskViews(HintFontChanged); // no task open yet
    system().SetTaskOpen(true);
    // Both views, one per template, receive only this hint; the hint sent before a task was open
    // reached neither.
    UpdateTaskViews(HintEventsChanged);
    ASSERT_EQ(views.size(), 2u);
    for (const HintView* view : views) {
        EXPECT_EQ(view->hints, std::vector<int>{HintEventsChanged});
    }
    graphic->CloseDocument(document);
    EXPECT_EQ(GetTaskDocument(), nullptr);
    // With no task document left, this call has nothing to reach; it carries no expectation and
    // only has to return.
    UpdateTaskViews(HintEventsChanged);
}

struct ConfirmCase {
    const char* name;
    bool measuring;
    bool mainWindowVisible;
    MessageAnswer answer;
    int result;
    bool asked;
    bool stoppedAndClosed; // measurement stopped, task marked closed, documents closed
};

TEST_F(TaskDocumentTest, ConfirmingTheCloseStopsTheMeasurementUnlessDeclined) {
    // Worked row "measuring, main window hidden": no question is shown although Cancel is queued,
    // and the result is Yes. The measurement is stopped and the documents closed, as when the user
    // agrees.
    const ConfirmCase cases[] = {
        {"idle", false, true, MessageAnswer::Ok, DialogResult::Yes, false, false},
        {"measuring, cancel", true, true, MessageAnswer::Cancel, DialogResult::No, true, false},
        {"measuring, ok", true, true, MessageAnswer::Ok, DialogResult::Yes, true, true},
        {"measuring, main window hidden", true, false, MessageAnswer::Cancel, DialogResult::Yes, false, true},
    };
    for (const ConfirmCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTaskDocument();
        system().SetTaskOpen(true);
        measurement = FakeMeasurement{};
        measurement.measuring = c.measuring;
        layout = CountingLayout{};
        sink->shown.clear();
        sink->answer = c.answer;
        mainFrame->setVisible(c.mainWindowVisible);

        EXPECT_EQ(graphic->ConfirmCloseTask(), c.result);
        EXPECT_EQ(sink->Ids(), c.asked ? std::vector<int>{167} : std::vector<int>{});
        EXPECT_EQ(measurement.stops, c.stoppedAndClosed ? 1 : 0);
        EXPECT_EQ(system().IsTaskOpen(), !c.stoppedAndClosed);
        EXPECT_EQ(graphic->Documents().empty(), c.stoppedAndClosed);
        // The task was marked closed before its document closed: no layout is saved here.
        EXPECT_EQ(layout.saves, 0);

        // Each row ends with a visible main window, the task marked closed and all documents
        // closed, so the next row's OpenTaskDocument starts from nothing.
        mainFrame->setVisible(true);
        system().SetTaskOpen(false);
        graphic->CloseAllDocuments(true);
    }
}

TEST_F(TaskDocumentTest, ClosingAllDocumentsClosesTheTaskAndAsksOnceWhileMeasuring) {
    OpenTaskDocument();
    system().SetTaskOpen(true);
    measurement.measuring = true;
    sink->answer = MessageAnswer::Cancel;
    // The false argument is the path that asks; the later call with true asks nobody.
    app.CloseAllDocuments(false);
    // Declining only keeps the measurement running; the task and its windows close all the same.
    EXPECT_EQ(sink->Ids(), std::vector<int>{167});
    EXPECT_EQ(measurement.stops, 0);
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_TRUE(graphic->Documents().empty());
    EXPECT_EQ(OpenWindows(), 0u);

    // When the session ends nobody is asked.
    sink->shown.clear();
    OpenTaskDocument();
    system().SetTaskOpen(true);
    app.CloseAllDocuments(true);
    EXPECT_TRUE(sink->shown.empty());
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_TRUE(graphic->Documents().empty());
}

} // namespace
