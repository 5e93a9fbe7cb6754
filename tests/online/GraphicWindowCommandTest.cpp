#include "CGraphView.h"
#include "MainFrame.h"
#include "NumView.h"
#include "OnlineAppFixture.h"
#include "OnlineCommands.h"
#include "ProgramParts.h"
#include "QtTestApplication.h"
#include "TaskRecordsets.h"
#include "TaskViews.h"
#include "WindowLayoutStore.h"

#include <QTest>

namespace {

using GraphicWindowCommandTest = OnlineAppFixture;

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
    OnlineParts parts = OnlineProgramParts();
    parts.dialogs.newTask = [] { return std::optional<std::string>("Graphic test"); };
    COnlineApp& app = MakeApp(std::move(parts));
    ASSERT_TRUE(app.InitInstance());
    app.DispatchCommand(StandardCommand::FileNew);
    ASSERT_TRUE(system().IsTaskOpen());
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
    OnlineParts parts = OnlineProgramParts();
    parts.dialogs.newTask = [] { return std::optional<std::string>("Gases later"); };
    COnlineApp& app = MakeApp(std::move(parts));
    ASSERT_TRUE(app.InitInstance());
    CSplashWindow::HideSplashScreen();
    app.DispatchCommand(StandardCommand::FileNew);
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

} // namespace
