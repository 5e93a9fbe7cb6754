#include "CGraphView.h"
#include "MainFrame.h"
#include "MenuBarUser.h"
#include "NumView.h"
#include "OnlineAppFixture.h"
#include "OnlineCommands.h"
#include "OnlineProgramParts.h"
#include "ProgramParts.h"
#include "QtTestApplication.h"
#include "SplashWindow.h"
#include "TaskRecordsets.h"
#include "TaskViews.h"
#include "WindowLayoutStore.h"

#include <QTest>

namespace {

class GraphicWindowCommandTest : public OnlineAppFixture {
protected:
    // The program with its own windows and dialogs, a task made by New with the description.
    COnlineApp& StartWithNewTask(const char* description) {
        return OnlineAppFixture::StartWithNewTask(OnlineProgramParts(), description);
    }
};

std::vector<CGraphView*> GraphViews(const COnlineApp& app) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<CGraphView*> views;
    for (ChildFrame* frame : app.GetMainFrame()->ChildFrames()) {
        if (auto* view = dynamic_cast<CGraphView*>(frame->GetActiveView())) {
            views.push_back(view);
        }
    }
    return views;
}

long StoredWindows() {
    CORecOpenWindows rows;
    rows.Open(CRecordset::snapshot);
    long count = 0;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        ++count;
    }
    return count;
}

TEST_F(GraphicWindowCommandTest, NewTaskOpensAGraphicWindowAndTheCommandAnotherOneThatTheTaskKeeps) {
    COnlineApp& app = StartWithNewTask("Graphic test");
    EXPECT_EQ(GraphViews(app).size(), 1u) << "a task without stored windows shows one graphic window";

    app.DispatchCommand(OnlineCommand::NewGraphicWindow);
    const std::vector<CGraphView*> views = GraphViews(app);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[1]->GetParentFrame()->windowTitle(), QStringLiteral("Graphic Window 2"));

    GetWindowLayoutStore().SaveOpenWindows();
    EXPECT_EQ(StoredWindows(), 2);
    EXPECT_TRUE(messages.Shown().empty());
}

std::vector<int> CurveFilters(const WindowSettings& settings) {
    std::vector<int> filters;
    for (const CurveEntry& curve : settings.Curves()) {
        filters.push_back(curve.GetFilter());
    }
    return filters;
}

// The first window of a new task is made before the user chooses the gases: it shows the range up
// to now, and its curves follow the gases of the sequence until the user sets its own.
TEST_F(GraphicWindowCommandTest, WindowsOfANewTaskFollowTheGasesChosenInTheSequenceSettings) {
    COnlineApp& app = StartWithNewTask("Gases later");
    app.DispatchCommand(OnlineCommand::NewNumericWindow);
    const std::vector<CGraphView*> graphs = GraphViews(app);
    ASSERT_EQ(graphs.size(), 1u);
    CNumView* numeric = nullptr;
    for (ChildFrame* frame : app.GetMainFrame()->ChildFrames()) {
        numeric = numeric != nullptr ? numeric : dynamic_cast<CNumView*>(frame->GetActiveView());
    }
    ASSERT_NE(numeric, nullptr);
    WindowSettings& graph = graphs[0]->Settings();
    EXPECT_FALSE(graph.IsNumberMode());
    EXPECT_NEAR(double(graph.GetRangeEnd()), double(std::time(nullptr)), 5.0) << "not the clock's zero";

    SequenceSettings& sequence = GetCurrentSequence().Settings();
    for (int filter = 0; filter < 6; ++filter) {
        sequence.SetFilterActive(filter, filter == 0 || filter == 2 || filter == 5);
    }
    UpdateTaskViews(HintSequenceSaved);
    EXPECT_EQ(CurveFilters(graph), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(CurveFilters(numeric->Settings()), (std::vector<int>{0, 2, 5}));
    for (const CurveEntry& column : numeric->Settings().Curves()) {
        EXPECT_EQ(column.GetAxis(), CurveEntry::NotPlaced);
    }
    EXPECT_EQ(graph.Curves().back().GetAxis(), 1) << "water vapour on the right axis";

    // Curves the user set stay.
    graph.Curves().pop_back();
    AnswerNextModal([](QWidget* sheet) { QTest::keyClick(sheet, Qt::Key_Return); });
    graphs[0]->OnCommand(OnlineCommand::WindowProperties);
    sequence.SetFilterActive(1, true);
    UpdateTaskViews(HintSequenceSaved);
    EXPECT_EQ(CurveFilters(graph), (std::vector<int>{0, 2}));
    EXPECT_EQ(CurveFilters(numeric->Settings()), (std::vector<int>{0, 1, 2, 5}));
}

// A point of the graph's plot at the x of the measurement.
QPoint PlotPointOf(const CGraphView& graph, int number) {
    for (int x = 0; x <= graph.PlotRect().width(); ++x) {
        if (graph.FindNearestRecord(x).GetNumber() == number) {
            return {graph.PlotRect().left() + x, graph.PlotRect().center().y()};
        }
    }
    ADD_FAILURE() << "measurement " << number << " is not plotted";
    return {};
}

// View > Zoom In of the online graphic window: the range starts at the earlier of the two cursors,
// and its end stays where it was (the newest measurement of a window that follows them).
TEST_F(GraphicWindowCommandTest, ZoomInStartsTheRangeAtTheEarlierCursorAndKeepsItsEnd) {
    COnlineApp& app = StartWithNewTask("Zoom");
    const std::time_t newest = std::time(nullptr);
    const auto timeOf = [newest](int number) { return newest - (30 - number) * 60; };
    {
        CORecMeas meas;
        meas.Open(CRecordset::dynaset);
        for (int number = 1; number <= 30; ++number) {
            meas.AddNew();
            meas.m_MeasNo = number;
            meas.m_MeasTime = timeOf(number);
            meas.m_FilterValues.fill(NoValue);
            meas.m_FilterValues[0] = static_cast<float>(number);
            meas.Update();
        }
    }
    GetCurrentSequence().Settings().SetFilterActive(0, true);
    UpdateTaskViews(HintSequenceSaved);
    ASSERT_EQ(GraphViews(app).size(), 1u);
    CGraphView& graph = *GraphViews(app).front();
    WindowSettings& settings = graph.Settings();
    settings.SetRangeFirstTime(timeOf(1));
    settings.SetRangeLastTime(newest);
    UpdateTaskViews(HintEventsChanged); // reloads the range
    MainFrame& main = *app.GetMainFrame();
    ASSERT_TRUE(PickMenuItem(main, QStringLiteral("Window"), QStringLiteral("Cursor Values")));
    graph.GetParentFrame()->ActivateFrame();
    graph.repaint();

    // A drag from measurement 19 back to 10; the first press after the activation only activates.
    const QPoint from = PlotPointOf(graph, 19);
    const QPoint to = PlotPointOf(graph, 10);
    for (int press = 0; press < 2 && graph.AnchorRecord().GetNumber() != 19; ++press) {
        QTest::mousePress(graph.viewport(), Qt::LeftButton, {}, from);
    }
    QTest::mouseMove(graph.viewport(), to);
    QTest::mouseRelease(graph.viewport(), Qt::LeftButton, {}, to);
    ASSERT_EQ(graph.AnchorRecord().GetNumber(), 19);
    ASSERT_EQ(graph.MovingRecord().GetNumber(), 10);

    ASSERT_TRUE(PickMenuItem(main, QStringLiteral("View"), QStringLiteral("Zoom In")));
    EXPECT_EQ(settings.GetRangeStart(), timeOf(10));
    EXPECT_EQ(settings.GetRangeEnd(), newest);
    EXPECT_TRUE(messages.Shown().empty());
}

} // namespace
