#include "CGraphView.h"
#include "MainFrame.h"
#include "OnlineAppFixture.h"
#include "OnlineCommands.h"
#include "ProgramParts.h"
#include "TaskRecordsets.h"
#include "WindowLayoutStore.h"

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

} // namespace
