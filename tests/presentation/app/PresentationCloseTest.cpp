#include "CursorSource.h"
#include "MdiWindowUser.h"
#include "OpenDescriptors.h"
#include "PresentationAppFixture.h"
#include "SmallTmpfs.h"
#include "StoredWindowTypes.h"
#include "WaitWithEvents.h"

#include <QRect>
#include <map>
#include <memory>

namespace {

namespace Tpl = PresentationTemplate;

constexpr int MainMenu = 128;

// A stored task opened through the menu, with a numeric and the Cursor Values window opened from
// the Window menu beside its graphic window.
class PresentationCloseTest : public PresentationAppFixture {
protected:
    void OpenWithThreeWindows(const TaskListEntry& task) {
        OpenTask(task);
        Pick("Window", "New Numeric Window");
        Pick("Window", "Cursor Values", MenuWay::Mouse);
        Settle();
        ASSERT_EQ(Placements().size(), 3u);
    }

    ChildFrame* FrameOf(int kind) const {
        const std::vector<ChildFrame*> frames = FramesOf(kind);
        return frames.size() == 1 ? frames.front() : nullptr;
    }
    // Where each open window is in the main window, by its kind.
    std::map<int, QRect> Placements() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::map<int, QRect> placements;
        for (ChildFrame* frame : app->GetMainFrame()->ChildFrames()) {
            placements[frame->Template()->ResourceId()] = frame->geometry();
        }
        return placements;
    }
    int CurrentMenu() const { return app->GetMainFrame()->CurrentMenuId(); }
};

// File > Close asks nothing: it stores the task's windows and closes every one of them, whichever
// is active. Opening the task again brings the same windows back at their places, without their
// properties sheets.
TEST_F(PresentationCloseTest, FileCloseClosesEveryWindowAndOpenBringsThemBack) {
    StartApp();
    const TaskListEntry task = MakeTask("Stored run", 20);
    OpenWithThreeWindows(task);
    FrameOf(Tpl::Graphic)->setGeometry(10, 20, 330, 220);
    FrameOf(Tpl::Numeric)->setGeometry(60, 50, 280, 200);
    FrameOf(Tpl::CursorValues)->move(120, 70);
    const std::map<int, QRect> placed = Placements();
    const std::size_t sheetsBefore = sheets.Captions().size();

    Pick("File", "Close");
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(Placements().empty());
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_FALSE(CursorSourceInstance().IsCursorWindowOpen());
    EXPECT_EQ(CurrentMenu(), MainMenu);
    EXPECT_EQ(StoredWindowTypes(),
              (std::vector<int>{StoredType::Numeric, StoredType::Graphic, StoredType::CursorValues}));

    OpenTask(task);
    EXPECT_EQ(Placements(), placed);
    EXPECT_EQ(sheets.Captions().size(), sheetsBefore);
    EXPECT_TRUE(messages.Shown().empty());
}

// A window's close box, and Ctrl+F4, close that window alone. The task's last window closes the
// task as File > Close does: that window is stored and comes back with the next Open.
TEST_F(PresentationCloseTest, TheCloseBoxClosesOneWindowAndTheLastOneClosesTheTask) {
    StartApp();
    const TaskListEntry task = MakeTask("Stored run", 20);
    OpenWithThreeWindows(task);

    ASSERT_TRUE(CloseMdiWindow(*FrameOf(Tpl::Numeric), CloseWay::CtrlF4));
    EXPECT_EQ(Placements().size(), 2u);
    EXPECT_EQ(FrameOf(Tpl::Numeric), nullptr);
    ASSERT_TRUE(CloseMdiWindow(*FrameOf(Tpl::CursorValues), CloseWay::CloseBox));
    EXPECT_EQ(Placements().size(), 1u);
    EXPECT_FALSE(CursorSourceInstance().IsCursorWindowOpen());
    EXPECT_TRUE(system().IsTaskOpen());
    EXPECT_EQ(CurrentMenu(), Tpl::Graphic);

    FrameOf(Tpl::Graphic)->setGeometry(20, 30, 320, 210);
    const std::map<int, QRect> placed = Placements();
    ASSERT_TRUE(CloseMdiWindow(*FrameOf(Tpl::Graphic), CloseWay::CtrlF4));
    EXPECT_TRUE(Placements().empty());
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(CurrentMenu(), MainMenu);
    EXPECT_EQ(StoredWindowTypes(), std::vector<int>{StoredType::Graphic});

    OpenTask(task);
    EXPECT_EQ(Placements(), placed);
    EXPECT_TRUE(messages.Shown().empty());
}

// The program folder on a small tmpfs of its own (8 MB), which the test fills up (needs the right to
// mount; skipped without it).
class PresentationCloseOnFullDisk : public PresentationCloseTest {
protected:
    void SetUp() override {
        PresentationCloseTest::SetUp();
        disk_ = std::make_unique<SmallTmpfs>(folder.Path() / "disk", "size=8m");
        if (!disk_->Mounted()) {
            GTEST_SKIP() << "no small file system can be mounted here";
        }
        std::filesystem::copy(Base(), disk_->Path() / "program", std::filesystem::copy_options::recursive);
        system().SetBaseDirectory(disk_->Path() / "program");
    }
    void TearDown() override {
        PresentationCloseTest::TearDown();
        disk_.reset();
    }

    std::unique_ptr<SmallTmpfs> disk_;
};

// Closing a task whose window layout cannot be stored (the disk full) says so once, in words and
// with the reason, instead of the driver's text for each open window.
TEST_F(PresentationCloseOnFullDisk, AWindowLayoutThatCannotBeStoredIsSaidOnceWithItsReason) {
    StartApp();
    OpenWithThreeWindows(MakeTask("Stored run", 20));
    disk_->TakeAllSpace();
    messages.Clear();

    Pick("File", "Close");
    EXPECT_FALSE(system().IsTaskOpen());
    ASSERT_EQ(messages.ShownIds(), std::vector<int>{148}) << messages.ShownTexts();
    EXPECT_EQ(messages.Shown().front().text.toStdString(),
              "Database error\n\nThe task's window layout could not be stored: database or disk is full.");
}

// A task's files are let go of as it closes, whether another task is opened, File > Close or
// File > Exit: no descriptor of its database, write-ahead log or shared memory stays open, and
// none of the latter two is left beside it.
TEST_F(PresentationCloseTest, ATasksFilesCloseWithIt) {
    StartApp();
    const TaskListEntry first = MakeTask("First run", 20);
    const TaskListEntry second = MakeTask("Second run", 10);
    const auto file = [](const TaskListEntry& task) {
        return system().DatabaseFile(task.name, MeasTaskDataSource);
    };
    const auto expectLetGo = [&file](const TaskListEntry& task, const char* after) {
        EXPECT_TRUE(WaitWithEvents([&] { return OpenDescriptorsOf(file(task)) == 0; }))
            << OpenDescriptorsOf(file(task)) << " descriptors after " << after;
        EXPECT_EQ(LeftBeside(file(task)), std::vector<std::string>{}) << after;
    };
    OpenWithThreeWindows(first);
    ASSERT_GT(OpenDescriptorsOf(file(first)), 0);

    OpenTask(second);
    expectLetGo(first, "Open");
    Pick("File", "Close");
    expectLetGo(second, "Close");
    OpenWithThreeWindows(first);
    Pick("File", "Exit");
    expectLetGo(first, "Exit");
    EXPECT_TRUE(messages.Shown().empty());
}

} // namespace
