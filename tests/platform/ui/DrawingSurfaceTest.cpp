/*
 * Checks that a View draws into an image it keeps. A redraw without erase paints over what is
 * already there, and a redraw with erase starts again from white. Several invalidations make one
 * drawing at the next paint. The device context applies the scroll offset, the invert raster op,
 * the clip, and lines that leave out their end point. ModeView takes a one-shot drawMode that
 * OnDraw resets to 0, so each request draws its mode once. The fixture shows the view at 200 by
 * 120 without scroll bars and draws the picture with erase before every test.
 */
#include "DeviceContext.h"
#include "View.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

const QColor Grey(0x80, 0x80, 0x80);
const QColor Navy = ColorFromValue(0x800000);

// Draws in one-shot modes as the measurement windows do: 0 the picture, 1 a stored cursor mark,
// 3 an inverted drag band (drawn twice it is gone), 4 a line.
class ModeView : public View {
public:
    // Read and reset at the start of each OnDraw, so a mode set before a redraw applies to that
    // one drawing only.
    int drawMode = 0;
    // Counts OnDraw calls, so a test can tell a real drawing from a paint that only shows the kept
    // image again.
    int draws = 0;
    // Viewport origin seen by the last drawing; after scrolling down by 100 it is (0, -100).
    QPoint lastOrigin;

protected:
    void OnDraw(DeviceContext& dc) override {
        ++draws;
        lastOrigin = dc.ViewportOrigin();
        // Taken and cleared before drawing, so mode 2, which sets drawMode to 1 from inside
        // OnDraw, leaves that 1 for the next drawing.
        const int mode = drawMode;
        drawMode = 0;
        switch (mode) {
        case 0:
            dc.FillSolidRect(QRect(10, 10, 50, 50), Grey);
            // Red 5 by 5 square at y 110; scrolled down by 100 it lands at y 10 to 14, which the
            // scroll test reads at (2, 12).
            dc.FillSolidRect(QRect(0, 110, 5, 5), Qt::red);
            break;
        case 1:
            dc.FillSolidRect(QRect(30, 0, 1, 100), Navy);
            break;
        case 3:
            // Under Invert each fill flips the pixels beneath it, so drawing this mode twice
            // restores the picture; the clip leaves y 100 and beyond and x 150 and beyond
            // untouched, although both bands reach past it.
            dc.SetRasterOp(RasterOp::Invert);
            dc.IntersectClip(QRect(0, 0, 150, 100));
            dc.FillSolidRect(QRect(40, 0, 3, 120), Qt::black);
            dc.FillSolidRect(QRect(140, 0, 20, 120), Qt::black);
            break;
        case 2:
            // Asks for the cursor marks once the picture is done, as the numeric window does.
            dc.FillSolidRect(QRect(10, 10, 50, 50), Grey);
            drawMode = 1;
            // Asked from inside OnDraw, this redraw does not draw at once; the test below finds
            // the mark only after the next viewport paint.
            RedrawNow(false);
            break;
        case 4:
            // From (0, 80) to (10, 80) covers x 0 to 9; the end point at x 10 stays white.
            dc.SelectPen(QPen(Qt::black, 1));
            dc.MoveTo(QPoint(0, 80));
            dc.LineTo(QPoint(10, 80));
            break;
        }
    }
};

class DrawingSurface : public ::testing::Test {
protected:
    void SetUp() override {
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(200, 120);
        view.show();
        // Runs the pending show and resize events before the first drawing.
        QCoreApplication::processEvents();
        view.drawMode = 0;
        // Base picture: grey square from (10, 10) to (59, 59), red square at (0, 110), white
        // elsewhere.
        view.RedrawNow(true);
    }

    // Reads the view's kept surface image, not the screen.
    QColor Pixel(int x, int y) const { return view.Surface().pixelColor(x, y); }

    ModeView view;
};

TEST_F(DrawingSurface, RepaintWithoutEraseLayersOnWhatIsThere) {
    EXPECT_EQ(Pixel(20, 20), Grey);
    EXPECT_EQ(Pixel(5, 5), QColor(Qt::white));
    view.drawMode = 1;
    view.RedrawNow(false);
    EXPECT_EQ(Pixel(30, 5), Navy);
    EXPECT_EQ(Pixel(20, 20), Grey);
    // With erase the whole picture is drawn anew and the mark is gone.
    view.RedrawNow(true);
    EXPECT_EQ(Pixel(30, 5), QColor(Qt::white));
    EXPECT_EQ(Pixel(20, 20), Grey);
}

TEST_F(DrawingSurface, InvertedBandDrawnTwiceRestoresThePictureWithinTheClip) {
    const QImage before = view.Surface().copy();
    view.drawMode = 3;
    view.RedrawNow(false);
    EXPECT_EQ(Pixel(41, 5), QColor(Qt::black));         // white inverted
    EXPECT_EQ(Pixel(41, 20), QColor(0x7F, 0x7F, 0x7F)); // grey inverted
    EXPECT_EQ(Pixel(41, 105), QColor(Qt::white));       // outside the clip
    EXPECT_EQ(Pixel(145, 50), QColor(Qt::black));
    EXPECT_EQ(Pixel(155, 50), QColor(Qt::white)); // outside the clip
    view.drawMode = 3;
    view.RedrawNow(false);
    EXPECT_EQ(view.Surface(), before);
}

TEST_F(DrawingSurface, DeferredRepaintsMakeOneDrawing) {
    const int draws = view.draws;
    // Two invalidations, one of them with erase, are pending before any paint; the single repaint
    // must draw once.
    view.Invalidate(false);
    view.Invalidate(true);
    view.viewport()->repaint();
    EXPECT_EQ(view.draws, draws + 1);
    // Nothing pending: a paint only shows the image again.
    view.viewport()->repaint();
    EXPECT_EQ(view.draws, draws + 1);
}

TEST_F(DrawingSurface, RedrawAskedWhileDrawingFollowsAtTheNextPaint) {
    view.drawMode = 2;
    view.RedrawNow(true);
    // The mark asked for during the drawing is not on the surface yet.
    EXPECT_EQ(Pixel(30, 5), QColor(Qt::white));
    view.viewport()->repaint();
    EXPECT_EQ(Pixel(30, 5), Navy);
    EXPECT_EQ(Pixel(20, 20), Grey);
}

TEST_F(DrawingSurface, ScrolledViewDrawsAtMinusTheScrollPosition) {
    view.SetScrollSizes(QSize(200, 1000));
    view.ScrollToPosition(QPoint(0, 100));
    view.RedrawNow(true);
    EXPECT_EQ(view.lastOrigin, QPoint(0, -100));
    EXPECT_EQ(Pixel(2, 12), QColor(Qt::red));
}

TEST_F(DrawingSurface, LinesLeaveOutTheirEndPoint) {
    view.drawMode = 4;
    view.RedrawNow(false);
    EXPECT_EQ(Pixel(0, 80), QColor(Qt::black));
    EXPECT_EQ(Pixel(9, 80), QColor(Qt::black));
    EXPECT_EQ(Pixel(10, 80), QColor(Qt::white));
}

// A printing context over a page image, with 600 as the vertical resolution; the horizontal and
// vertical resolutions come from the page size.
TEST(DeviceContext, PrinterContextReportsItsResolutionAndPage) {
    QImage page(850, 1100, QImage::Format_RGB32);
    QPainter painter(&page);
    DeviceContext dc(painter, page.size(), 600, true);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.LogPixelsY(), 600);
    EXPECT_EQ(dc.HorzRes(), 850);
    EXPECT_EQ(dc.VertRes(), 1100);
    // Pins the Navy constant made by ColorFromValue to QColor(0, 0, 128).
    EXPECT_EQ(Navy, QColor(0, 0, 128));
}

} // namespace
