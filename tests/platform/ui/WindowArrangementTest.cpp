#include "WindowArrangement.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Text(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) +
           "x" + std::to_string(rect.height());
}

std::vector<std::string> Texts(const std::vector<QRect>& rects) {
    std::vector<std::string> texts;
    for (const QRect& rect : rects) {
        texts.push_back(Text(rect));
    }
    return texts;
}

ArrangedWindow Resizable(QSize minimum = {}) {
    return {QSize(300, 200), minimum, false};
}

ArrangedWindow Fixed(QSize size) {
    return {size, size, true};
}

// The online program's five windows: a graph, a table and the three fixed-size ones.
const std::vector<ArrangedWindow> FiveWindows = {Resizable(QSize(400, 150)), Resizable(QSize(120, 100)),
                                                 Fixed(QSize(560, 335)), Fixed(QSize(250, 290)),
                                                 Fixed(QSize(305, 300))};

// In areas with room for them all, the tiled windows lie inside the area without covering each
// other, the fixed ones keep their size and the others get at least their minimum.
TEST(WindowArrangement, TiledWindowsShareTheAreaWithoutCoveringEachOther) {
    for (const QSize area : {QSize(1200, 620), QSize(1590, 880), QSize(2400, 500)}) {
        SCOPED_TRACE(std::to_string(area.width()) + "x" + std::to_string(area.height()));
        const std::vector<QRect> rects = TileLayout(area, FiveWindows);
        ASSERT_EQ(rects.size(), FiveWindows.size());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(rects[i])) << i << ": " << Text(rects[i]);
            if (FiveWindows[i].fixedSize) {
                EXPECT_EQ(rects[i].size(), FiveWindows[i].size) << i;
            } else {
                EXPECT_GE(rects[i].width(), FiveWindows[i].minimum.width()) << i;
                EXPECT_GE(rects[i].height(), FiveWindows[i].minimum.height()) << i;
            }
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                EXPECT_FALSE(rects[i].intersects(rects[j])) << Text(rects[i]) << " and " << Text(rects[j]);
            }
        }
    }
}

TEST(WindowArrangement, TileCellsComeNearTheShapeOfAUsualWindow) {
    const struct {
        QSize area;
        std::vector<ArrangedWindow> windows;
        std::vector<std::string> rects;
    } cases[] = {
        // Stacked: 800x300 cells are as far from 4:3 as 400x600 ones; the fewer columns win.
        {QSize(800, 600), {Resizable(), Resizable()}, {"0,0 800x300", "0,300 800x300"}},
        // Two rows of two and one: the last row's window takes the whole width.
        {QSize(900, 600),
         {Resizable(), Resizable(), Resizable()},
         {"0,0 450x300", "450,0 450x300", "0,300 900x300"}},
        // Side by side only where the cells hold the minimum height.
        {QSize(1600, 400), {Resizable(QSize(100, 250)), Resizable()}, {"0,0 800x400", "800,0 800x400"}},
        // Five high windows in a low area: the columns that come closest to the minimum.
        {QSize(1000, 300),
         {Resizable(QSize(100, 200)), Resizable(QSize(100, 200)), Resizable(QSize(100, 200)),
          Resizable(QSize(100, 200)), Resizable(QSize(100, 200))},
         {"0,0 200x300", "200,0 200x300", "400,0 200x300", "600,0 200x300", "800,0 200x300"}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(Texts(TileLayout(entry.area, entry.windows)), entry.rects);
    }
}

TEST(WindowArrangement, TileStandsTheFixedWindowsWhereTheyLeaveTheBetterRoom) {
    const struct {
        QSize area;
        std::vector<ArrangedWindow> windows;
        std::vector<std::string> rects;
    } cases[] = {
        // A column at the right leaves a room as wide as the window needs.
        {QSize(1000, 600),
         {Resizable(QSize(500, 100)), Fixed(QSize(400, 300)), Fixed(QSize(300, 200))},
         {"0,0 600x600", "600,0 400x300", "700,300 300x200"}},
        // A column at the right would leave too little width: a row along the bottom.
        {QSize(1000, 600),
         {Resizable(QSize(700, 100)), Fixed(QSize(400, 300)), Fixed(QSize(300, 200))},
         {"0,0 1000x300", "0,300 400x300", "400,400 300x200"}},
        // Higher than the area: a second column.
        {QSize(1000, 600),
         {Fixed(QSize(200, 400)), Fixed(QSize(300, 400)), Resizable()},
         {"800,0 200x400", "500,0 300x400", "0,0 500x600"}},
        // Neither leaves the resizable window room: it takes the whole area, over the others.
        {QSize(600, 400),
         {Fixed(QSize(500, 300)), Resizable(QSize(550, 350))},
         {"0,100 500x300", "0,0 600x400"}},
        // A minimum larger than the area: the area.
        {QSize(300, 200), {Resizable(QSize(400, 300))}, {"0,0 300x200"}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(Texts(TileLayout(entry.area, entry.windows)), entry.rects);
    }
}

TEST(WindowArrangement, CascadeStepsEachWindowFurtherAndStartsAgainAtTheEdge) {
    const struct {
        QSize area;
        int step;
        std::vector<ArrangedWindow> windows;
        std::vector<std::string> rects;
    } cases[] = {
        // Three quarters of the area each; a fixed window keeps its size.
        {QSize(800, 600),
         20,
         {Resizable(), Fixed(QSize(200, 100)), Resizable()},
         {"0,0 600x450", "20,20 200x100", "40,40 600x450"}},
        // One step fits below and right of the first place; then it starts again.
        {QSize(400, 300),
         50,
         {Resizable(), Resizable(), Resizable(), Resizable()},
         {"0,0 300x225", "50,50 300x225", "0,0 300x225", "50,50 300x225"}},
        // At least the minimum, at most the area.
        {QSize(800, 600),
         20,
         {Resizable(QSize(700, 500)), Resizable(QSize(900, 700))},
         {"0,0 700x500", "0,0 800x600"}},
        // A fixed window larger than the area stays at the top left.
        {QSize(300, 200), 20, {Fixed(QSize(400, 300))}, {"0,0 400x300"}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(Texts(CascadeLayout(entry.area, entry.windows, entry.step)), entry.rects);
    }
}

} // namespace
