/*
 * Tests command routing in the MDI harness. A command travels the route view, child frame,
 * document, main frame, application, and the first target with a handler runs it. Update rules
 * found along that route set the enabled and checked state, which UpdateCommandUi copies onto the
 * menu and toolbar actions they share. Also covered: menus that follow the active window's kind,
 * commands posted from other threads, and aliases in a target's command table.
 */
#include "MdiHarness.h"
#include "StandardCommands.h"
#include "StringTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QThread>
#include <QToolBar>
#include <atomic>
#include <bit>
#include <gtest/gtest.h>
#include <thread>

namespace {

class CommandRouting : public ::testing::Test {
protected:
    void SetUp() override {
        document = &harness.NewDocument();
        frame = harness.OpenWindow(*document);
        ASSERT_NE(frame, nullptr);
        view = harness.ViewOf(frame);
        // The route starts at the active window's view, so every test depends on the newly opened
        // frame being the active one.
        ASSERT_EQ(harness.mainFrame->ActiveChildFrame(), frame);
    }

    // The targets of the route in their order: view, child frame, document, main frame, application.
    std::vector<CommandTarget*> Levels() {
        return {view, frame, document, harness.mainFrame.get(), &harness.app};
    }

    // Fills the command tables of any target on the route, whatever its class.
    struct TableAccess : CommandTarget {
        // &TableAccess::AddCommand names the protected member inherited from CommandTarget. Its
        // pointer therefore has CommandTarget as its class and can be applied to any target, not
        // only to TableAccess objects.
        static void Command(CommandTarget& target, int id, Handler handler) {
            (target.*(&TableAccess::AddCommand))(id, std::move(handler));
        }
        static void Rule(CommandTarget& target, int id, UpdateRule rule) {
            (target.*(&TableAccess::AddUpdateRule))(id, std::move(rule));
        }
    };

    void AddHandler(int level, int id, std::string* handledBy) {
        const char* names[] = {"view", "frame", "document", "main frame", "application"};
        // The handler writes the level's name into *handledBy, so a test can see which target ran
        // it.
        TableAccess::Command(*Levels()[std::size_t(level)], id,
                             [handledBy, name = names[level]] { *handledBy = name; });
    }

    void AddRule(int level, int id, CommandTarget::UpdateRule rule) {
        TableAccess::Rule(*Levels()[std::size_t(level)], id, std::move(rule));
    }

    MdiHarness harness;
    TestDocument* document = nullptr;
    TestFrame* frame = nullptr;
    TestView* view = nullptr;
};

TEST_F(CommandRouting, FirstTargetOnTheRouteThatHandlesTheCommandRunsIt) {
    const char* names[] = {"view", "frame", "document", "main frame", "application"};
    std::string handledBy;
    // Every combination of levels that have a handler: the earliest level wins.
    for (int mask = 1; mask < 32; ++mask) {
        // Each mask chooses which of the five levels get a handler for its own id; bit 0 is the
        // view and bit 4 the application.
        const int id = 40000 + mask;
        for (int level = 0; level < 5; ++level) {
            if (mask & (1 << level)) {
                AddHandler(level, id, &handledBy);
            }
        }
    }
    for (int mask = 1; mask < 32; ++mask) {
        handledBy.clear();
        EXPECT_TRUE(harness.app.DispatchCommand(40000 + mask));
        // The winner is the lowest set bit. For example, mask 12 (binary 01100) gives handlers to
        // the document and the main frame; countr_zero is 2, so the document runs the command.
        EXPECT_EQ(handledBy, names[std::countr_zero(unsigned(mask))]) << "mask " << mask;
    }
    // An id with no handler anywhere on the route is reported as not dispatched.
    EXPECT_FALSE(harness.app.DispatchCommand(49999));
}

TEST_F(CommandRouting, ToolbarSharesTheMenuActionWithItsTexts) {
    // The text before the newline becomes the status tip, and the text after it becomes the
    // tooltip.
    const StringTable strings{{57600, QStringLiteral("Create a new measurement task\nNew")}};
    ScopedProgramStrings install(strings);
    // The toolbar ends up with three actions for the three entries, the 0 included, and the New
    // button uses the same QAction as the menu command.
    harness.mainFrame->LoadToolBar({57600, 0, 57601});
    QAction* action = harness.mainFrame->CommandAction(57600);
    EXPECT_TRUE(harness.mainFrame->ToolBar()->actions().contains(action));
    EXPECT_EQ(harness.mainFrame->ToolBar()->actions().size(), 3);
    EXPECT_EQ(action->statusTip(), QStringLiteral("Create a new measurement task"));
    EXPECT_EQ(action->toolTip(), QStringLiteral("New"));
    // No target handles New: the button is disabled until one does.
    EXPECT_FALSE(action->isEnabled());
    harness.app.AddCommand(57600, [] {});
    // Enabling is not live: the action changes only when UpdateCommandUi queries the route again.
    harness.mainFrame->UpdateCommandUi();
    EXPECT_TRUE(action->isEnabled());
}

TEST_F(CommandRouting, MenuActionDispatchesThroughTheRoute) {
    std::string handledBy;
    AddHandler(2, 32799, &handledBy);
    harness.mainFrame->CommandAction(32799)->trigger();
    EXPECT_EQ(handledBy, "document");
}

TEST_F(CommandRouting, UpdateRulesDecideEnablingAndChecking) {
    std::string unused;
    // The view's rule is consulted before the frame's.
    AddRule(0, 32824, [](CommandState& s) { s.Enable(false); });
    AddRule(1, 32824, [](CommandState& s) { s.Enable(true); });
    AddHandler(0, 32824, &unused);
    // A handler without a rule enables; nothing at all disables.
    AddHandler(4, 32775, &unused);
    // A rule that only checks leaves enabling to the handler.
    AddRule(1, 59000, [](CommandState& s) { s.SetCheck(true); });
    AddHandler(3, 59000, &unused);
    AddRule(2, 59001, [](CommandState& s) { s.SetCheck(true); });
    // A rule may enable a command no target handles.
    AddRule(4, 59002, [](CommandState& s) { s.Enable(true); });

    struct Expect {
        int id;
        bool enabled;
        bool checked;
    };
    // Traced: 32775 has only an application handler, so it is enabled. 32776 has neither a handler
    // nor a rule, so it is disabled. 59000 and 59001 are both checked by rules, but only 59000 has
    // a handler to enable it. 59002 is enabled by its rule alone.
    const Expect expected[] = {
        {32824, false, false}, {32775, true, false}, {32776, false, false},
        {59000, true, true},   {59001, false, true}, {59002, true, false},
    };
    for (const Expect& e : expected) {
        // Asking for each action before UpdateCommandUi gives every id an action for it to set.
        harness.mainFrame->CommandAction(e.id);
    }
    harness.mainFrame->UpdateCommandUi();
    for (const Expect& e : expected) {
        const std::vector<CommandTarget*> route = harness.mainFrame->CommandRoute();
        // QueryCommandState on the current route must agree with what UpdateCommandUi put on the
        // action.
        const CommandState state = QueryCommandState(route, e.id);
        EXPECT_EQ(state.IsEnabled(), e.enabled) << e.id;
        EXPECT_EQ(state.IsChecked(), e.checked) << e.id;
        QAction* action = harness.mainFrame->CommandAction(e.id);
        EXPECT_EQ(action->isEnabled(), e.enabled) << e.id;
        EXPECT_EQ(action->isChecked(), e.checked) << e.id;
    }
}

TEST_F(CommandRouting, RulesFollowTheActiveWindow) {
    std::string unused;
    view->AddUpdateRule(32816, [](CommandState& s) { s.Enable(true); });
    view->AddCommand(32816, [] {});
    TestFrame* second = harness.OpenWindow(*document, harness.numericTemplate);
    // Opening a numeric window makes it active, so the route now starts at its view, and the first
    // view's rule and handler are off the route.
    ASSERT_EQ(harness.mainFrame->ActiveChildFrame(), second);
    harness.mainFrame->UpdateCommandUi();
    EXPECT_FALSE(harness.mainFrame->CommandAction(32816)->isEnabled());
    frame->ActivateFrame();
    harness.mainFrame->UpdateCommandUi();
    EXPECT_TRUE(harness.mainFrame->CommandAction(32816)->isEnabled());
}

TEST_F(CommandRouting, EachWindowKindShowsItsOwnMenu) {
    TestMainFrame& main = *harness.mainFrame;
    main.AddMenuResource(
        128, {MenuItem::Popup("&File", {MenuItem::Command("&New\tCtrl+N", 57600), MenuItem::Separator(),
                                        MenuItem::Command("E&xit", 57665)})});
    main.AddMenuResource(129, {MenuItem::Popup("&View", {MenuItem::Command("Zoom &In", 32824)})});
    // Menu 128 is the frame's own menu. While a window whose kind has menu 129 is active, 129 is
    // shown in its place.
    main.LoadMenu(128);
    // The graphic window is active, so its menu shows.
    EXPECT_EQ(main.CurrentMenuId(), 129);
    // A window kind without a menu of its own shows the frame's menu.
    harness.OpenWindow(*document, harness.numericTemplate);
    EXPECT_EQ(main.CurrentMenuId(), 128);
    frame->ActivateFrame();
    EXPECT_EQ(main.CurrentMenuId(), 129);
    // Once every document is closed and its windows deleted, no child is active and the frame's
    // own menu returns.
    harness.app.CloseAllDocuments(false);
    DeleteClosedWindows();
    EXPECT_EQ(main.ActiveChildFrame(), nullptr);
    EXPECT_EQ(main.CurrentMenuId(), 128);
    // A command item's text is split at the tab: the part before it becomes the action text and
    // the part after it becomes the shortcut.
    EXPECT_EQ(main.CommandAction(57600)->text(), QStringLiteral("&New"));
    EXPECT_EQ(main.CommandAction(57600)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
}

// A menu whose command switches the menu bar (by activating a window of another kind) may still
// be handling that command: switching keeps every menu's popups alive and shows them again. A
// menu given anew shows at once.
TEST_F(CommandRouting, SwitchingMenusKeepsThePopupsAndAMenuGivenAnewShowsAtOnce) {
    TestMainFrame& main = *harness.mainFrame;
    main.AddMenuResource(128, {MenuItem::Popup("&File", {MenuItem::Command("E&xit", 57665)})});
    main.AddMenuResource(129, {MenuItem::Popup("&View", {MenuItem::Command("Zoom &In", 32824)})});
    main.LoadMenu(128);
    ASSERT_EQ(main.CurrentMenuId(), 129);
    // QPointer turns null if the popup is deleted, so it shows whether switching kept the graphic
    // window's menu alive.
    const QPointer<QMenu> view = main.menuBar()->actions().at(0)->menu();
    ASSERT_NE(view, nullptr);

    harness.OpenWindow(*document, harness.numericTemplate);
    ASSERT_EQ(main.CurrentMenuId(), 128);
    EXPECT_NE(view, nullptr) << "the graphic window's menu is kept while another shows";
    frame->ActivateFrame();
    ASSERT_EQ(main.menuBar()->actions().size(), 1);
    EXPECT_EQ(main.menuBar()->actions().at(0)->menu(), view.data());

    // Replacing the resource of the menu being shown rebuilds the bar at once, without waiting for
    // another switch.
    main.AddMenuResource(129, {MenuItem::Popup("&Graph", {MenuItem::Command("Zoom &In", 32824)})});
    ASSERT_EQ(main.menuBar()->actions().size(), 1);
    EXPECT_EQ(main.menuBar()->actions().at(0)->text(), QStringLiteral("&Graph"));
}

TEST_F(CommandRouting, CommandPostedFromAnotherThreadRunsOnTheGuiThread) {
    std::atomic<int> handled = 0;
    QThread* handlerThread = nullptr;
    harness.app.AddCommand(214, [&] {
        handlerThread = QThread::currentThread();
        ++handled;
    });
    bool posted = false;
    std::thread worker([&] {
        // PostCommand only queues the command. It returns true here because a main window exists
        // to receive it.
        posted = harness.app.PostCommand(214);
        harness.app.PostCommand(214);
    });
    worker.join();
    EXPECT_TRUE(posted);
    // Queued: nothing runs until the GUI thread's event loop gets to it.
    EXPECT_EQ(handled, 0);
    // Pumps the GUI thread's events for up to about ten seconds, until both posted commands have
    // run.
    for (int i = 0; i < 1000 && handled < 2; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(handled, 2);
    // handlerThread is written only on the GUI thread, after the worker has already been joined.
    EXPECT_EQ(handlerThread, QCoreApplication::instance()->thread());
}

TEST(CommandPosting, WithoutMainWindowNothingIsPosted) {
    TestApplication app;
    int handled = 0;
    app.AddCommand(214, [&] { ++handled; });
    // With no main window there is nothing to post to, so PostCommand fails and no handler runs.
    EXPECT_FALSE(app.PostCommand(214));

    // A dialog program: the main dialog receives the command first.
    struct DialogTarget : CommandTarget {
        using CommandTarget::AddCommand;
    } target;
    QWidget dialog;
    int handledByDialog = 0;
    target.AddCommand(214, [&] { ++handledByDialog; });
    app.SetMainWindow(&dialog, &target);
    EXPECT_TRUE(app.PostCommand(214));
    QCoreApplication::processEvents();
    EXPECT_EQ(handledByDialog, 1);
    // The dialog's target handled the command, so it never reached the application's handler.
    EXPECT_EQ(handled, 0);
    app.SetMainWindow(nullptr, nullptr);
    // Clearing the main window makes posting fail again.
    EXPECT_FALSE(app.PostCommand(214));
}

} // namespace

namespace {

// A target whose table is filled from outside, as a program's form adds to a window's commands.
struct FormedTarget : CommandTarget {
    using CommandTarget::AddCommand;
    using CommandTarget::AddCommands;
    using CommandTarget::AddUpdateRule;
    using CommandTarget::AliasCommands;
};

TEST(CommandAliases, AnAliasRunsTheSameHandlerAndRuleAndTheOriginalStays) {
    FormedTarget target;
    int runs = 0;
    target.AddCommand(10, [&runs] { ++runs; });
    target.AddUpdateRule(10, [](CommandState& state) { state.Enable(false); });
    // Aliasing copies 10's handler and rule to 20. Id 11 has no entry, so neither 11 nor 21 gets a
    // handler.
    target.AliasCommands({{10, 20}, {11, 21}});
    target.AddCommands({{30, [&runs] { runs += 100; }}});
    for (const int id : {10, 20, 30}) {
        EXPECT_TRUE(target.OnCommand(id)) << id;
    }
    // 10 and 20 add 1 each and 30 adds 100, giving 102.
    EXPECT_EQ(runs, 102);
    for (const int id : {11, 21}) {
        EXPECT_FALSE(target.HasHandler(id)) << id;
    }
    CommandState alias(20);
    ASSERT_TRUE(target.OnUpdateCommand(alias));
    // The alias answers the update query with the original's rule, which disables the command.
    EXPECT_FALSE(alias.IsEnabled());
}

} // namespace
