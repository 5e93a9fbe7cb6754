/*
 * Tests of window layout persistence: the ID pool that numbers windows and the check that decides
 * whether a stored rectangle is usable on a desktop. They also cover the store's save and restore
 * of graphic windows on the fixture's task document. Restore tests count the views left open and
 * the messages shown afterwards.
 */
#include "GraphWindowFixture.h"
#include "WindowIdPool.h"

#include <QMdiSubWindow>

namespace {

using LayoutStoreTest = GraphWindowFixture;

// After taking 1, 2 and 3, returning 2 and moving 1 to the front, the activation order is 1, 3, 2.
// An ID the pool has not handed out, such as 7, reports Capacity as its index.
TEST(WindowIdPoolTest, IdsAreReusedAndOrderedByActivation) {
    WindowIdPool pool;
    EXPECT_EQ(pool.Take(), 1);
    EXPECT_EQ(pool.Take(), 2);
    EXPECT_EQ(pool.Take(), 3);
    pool.Give(2);
    EXPECT_EQ(pool.Take(), 2) << "the lowest free ID";
    pool.MoveToFront(1);
    const struct {
        int id;
        int index;
    } order[] = {{1, 0}, {3, 1}, {2, 2}, {7, WindowIdPool::Capacity}};
    for (const auto& entry : order) {
        EXPECT_EQ(pool.IndexOf(entry.id), entry.index) << entry.id;
    }
    // IDs 1 to 3 are already taken, so this loop takes the rest up to Capacity and fills the pool.
    for (int i = 4; i <= WindowIdPool::Capacity; ++i) {
        ASSERT_TRUE(pool.Take().has_value());
    }
    EXPECT_FALSE(pool.Take().has_value()) << "a 1001st window is refused";
}

// On a 1280 by 1024 desktop, x -380 passes while x -395 and x 1270 fail. Zero width, a 20000 width
// and a top of 2000 also fail.
TEST(WindowLayoutStoreTest, SoundPlacements) {
    const QSize desktop(1280, 1024);
    const struct {
        QRect rect;
        bool sound;
    } cases[] = {
        {QRect(10, 20, 400, 300), true},    {QRect(-380, 20, 400, 300), true},
        {QRect(-395, 20, 400, 300), false}, {QRect(1270, 20, 400, 300), false},
        {QRect(10, 20, 0, 300), false},     {QRect(10, 20, 20000, 300), false},
        {QRect(10, 2000, 400, 300), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowLayoutStore::IsSoundPlacement(c.rect, desktop), c.sound)
            << c.rect.x() << "," << c.rect.y() << " " << c.rect.width() << "x" << c.rect.height();
    }
}

// Even with no stored rows, restoring leaves exactly one graphic window open.
TEST_F(LayoutStoreTest, ATaskWithoutStoredWindowsOpensOneGraphicWindow) {
    GetWindowLayoutStore().RestoreOpenWindows();
    EXPECT_EQ(OpenViews().size(), 1u);
}

// The first window gets a number range of 2 to 9, a cursor from 3 to 6 and is activated last.
// After the save, all documents close and a new task document is set before the restore.
TEST_F(LayoutStoreTest, SavedWindowsComeBackInTheirOrderPlacesAndSettings) {
    CGraphView* first = OpenWindow();
    CGraphView* second = OpenWindow();
    ASSERT_TRUE(first != nullptr && second != nullptr);
    ShowNumbers(*first, 2, 9);
    first->Settings().SetCursorFrom(3);
    first->Settings().SetCursorTo(6);
    first->GetParentFrame()->setGeometry(30, 40, 420, 310);
    ShowNumbers(*second, 1, 10);
    second->Settings().SetNumberMode(false);
    second->Settings().Curves().front().SetAxis(1);
    second->GetParentFrame()->setGeometry(200, 150, 380, 260);
    mainFrame->MdiArea()->setActiveSubWindow(first->GetParentFrame());

    GetWindowLayoutStore().SaveOpenWindows();
    app.CloseAllDocuments(true);
    ASSERT_TRUE(OpenViews().empty());
    document = static_cast<CDBDoc*>(graphic->CreateNewDocument());
    SetTaskDocument(document);
    GetWindowLayoutStore().RestoreOpenWindows();

    const std::vector<CGraphView*> views = OpenViews();
    ASSERT_EQ(views.size(), 2u);
    // The window activated last is made last and is in front.
    EXPECT_EQ(mainFrame->ActiveChildFrame(), views[1]->GetParentFrame());
    // The test expects OpenViews in creation order, so the window that was activated last, the
    // first one, is at index 1.
    const CGraphView& restoredFirst = *views[1];
    const CGraphView& restoredSecond = *views[0];
    EXPECT_EQ(restoredFirst.GetParentFrame()->geometry(), QRect(30, 40, 420, 310));
    EXPECT_EQ(restoredSecond.GetParentFrame()->geometry(), QRect(200, 150, 380, 260));
    const WindowSettings& a = const_cast<CGraphView&>(restoredFirst).Settings();
    EXPECT_TRUE(a.IsNumberMode());
    EXPECT_EQ(a.GetRangeFirstNum(), 2);
    EXPECT_EQ(a.GetRangeLastNum(), 9);
    EXPECT_EQ(a.GetCursorFrom(), 3);
    // The stored cursor bounds 3 and 6 come back as the moving and anchor records.
    EXPECT_EQ(restoredFirst.MovingRecord().GetNumber(), 3);
    EXPECT_EQ(restoredFirst.AnchorRecord().GetNumber(), 6);
    const WindowSettings& b = const_cast<CGraphView&>(restoredSecond).Settings();
    EXPECT_FALSE(b.IsNumberMode());
    ASSERT_EQ(b.Curves().size(), 1u);
    EXPECT_EQ(b.Curves().front().GetAxis(), 1);
    // Sound rows restore without any message.
    EXPECT_TRUE(sink->shown.empty());
}

// Each row after the first changes one thing: type 9, type -1, a left edge of 30000, or a right
// edge of 40 left of its left edge of 50. The test expects four messages and one open window.
TEST_F(LayoutStoreTest, BadStoredRowsAreLeftOutWithAMessage) {
    {
        // The inner block ends the recordset's life before the store reads the table.
        CORecOpenWindows rows;
        rows.Open(CRecordset::dynaset);
        const struct {
            std::int32_t id;
            std::int16_t type;
            std::int16_t left, top, right, bottom;
        } stored[] = {{0, 1, 10, 10, 300, 200},
                      {1, 9, 10, 10, 300, 200},
                      {2, 1, 30000, 10, 30300, 200},
                      {3, 1, 50, 50, 40, 200},
                      {4, -1, 10, 10, 300, 200}};
        for (const auto& row : stored) {
            rows.AddNew();
            rows.m_ID = row.id;
            rows.m_WindowType = row.type;
            rows.m_Left = row.left;
            rows.m_Top = row.top;
            rows.m_Right = row.right;
            rows.m_Bottom = row.bottom;
            rows.m_MeasKey = 1;
            rows.m_LastMeasNum = 10;
            rows.m_FirstMeasNum = 1;
            rows.Update();
        }
    }
    GetWindowLayoutStore().RestoreOpenWindows();
    EXPECT_EQ(OpenViews().size(), 1u);
    EXPECT_EQ(sink->shown.size(), 4u);
    // A restore with refused rows still leaves restoring mode, so later OpenWindow calls size
    // frames again.
    EXPECT_FALSE(GetWindowLayoutStore().IsRestoring());
}

} // namespace
