/*
 * Exercises CGraphView windows opened by GraphWindowFixture over stored measurements. It covers
 * what they draw into their surface image, and how cursor marks and drag bands are drawn and taken
 * back. It also covers how mouse presses, keys and commands move cursors and the range, how live
 * measurements, a busy connection and a modal edit move or hold them, and what the Cursor Values
 * window shows. Printing, copying, the properties sheet, zooming and new MDI frames are checked as
 * well. Most tests call OpenWindow and ShowNumbers, then drive the view through Mouse, Arrive, key
 * events or OnCommand. Partial redraws are often compared pixel by pixel with a full redraw.
 */
#include "GraphWindowFixture.h"
#include "ModalEditFlag.h"
#include "NotificationHub.h"
#include "PrintedPage.h"
#include "QtTestApplication.h"
#include "ScopedRangeForm.h"
#include "StandardCommands.h"
#include "WindowCommands.h"
#include "WindowPropertySheets.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>

namespace {

using GraphViewTest = GraphWindowFixture;

// A one-pixel-wide column at x counted from the plot's left edge, as high as the plot; RecordX
// positions are passed in the same plot-relative form.
QRect ColumnOf(const CGraphView& view, int x) {
    const QRect plot = view.PlotRect();
    return {plot.left() + x, plot.top(), 1, plot.height()};
}

TEST_F(GraphViewTest, DrawsLegendAxesAndCurveIntoItsImage) {
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ShowNumbers(*view, 1, 10);
    const QImage& image = view->Surface();
    const QRect plot = view->PlotRect();
    EXPECT_EQ(view->LegendRows(), 1);
    EXPECT_EQ(view->LastPlottedNumber(), 10);
    EXPECT_EQ(view->GetParentFrame()->windowTitle(), QStringLiteral("Graphic Window 1"));
    // The legend sits above the plot: half a line, one row and a gap.
    EXPECT_GE(plot.top(), view->LineHeight() / 2 + view->LineHeight() + 6);
    EXPECT_GT(CountColor(image, QRect(0, 0, image.width(), plot.top() - 2), Red), 0) << "legend sample";
    EXPECT_EQ(image.pixelColor(plot.left() + 5, plot.top()), ColorFromValue(0xC0C0C0));
    // The curve peaks at measurement 5 (50, the top of the axis) and is low at 1 and 9.
    const int peakX = view->RecordX(Numbered(5));
    // Only the top quarter of measurement 5's column is counted, which the peak at 50 must reach.
    // For measurement 9, the top half must hold no red, as its low value keeps the curve below.
    EXPECT_GT(CountColor(image, ColumnOf(*view, peakX).adjusted(0, 0, 0, -plot.height() * 3 / 4), Red), 0);
    EXPECT_EQ(CountColor(image,
                         ColumnOf(*view, view->RecordX(Numbered(9))).adjusted(0, 0, 0, -plot.height() / 2),
                         Red),
              0);
}

TEST_F(GraphViewTest, OneShotModesDrawAndTakeBackMarksAndBands) {
    // Cursor marks and drag presses need the cursor-values window open; test
    // PressAndDragSetTheCursors shows a press doing nothing without it.
    CursorSourceInstance().SetCursorWindowOpen(true);
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    view->Settings().SetCursorFrom(3);
    view->Settings().SetCursorTo(7);
    ShowNumbers(*view, 1, 10);
    const QRect plot = view->PlotRect();
    const QImage plain = view->Surface().copy();
    const int x3 = view->RecordX(Numbered(3));

    view->RedrawMode(CGraphView::StoredMarks);
    // Cursor 3's stored mark is a navy column over the plot's height, less at most three pixels.
    // It has a 7-pixel tick along the plot top from x3 − 3 to x3 + 3.
    EXPECT_GE(CountColor(view->Surface(), ColumnOf(*view, x3), Navy), plot.height() - 3);
    EXPECT_EQ(CountColor(view->Surface(), QRect(plot.left() + x3 - 3, plot.top(), 7, 1), Navy), 7);

    view->RedrawMode(CGraphView::EraseStoredMarks);
    EXPECT_EQ(CountColor(view->Surface(), plot, Navy), 0);
    // MarkColumns repaints the curve in the columns the erase cleared, so the plot must match the
    // copy taken before any marks.
    view->RedrawMode(CGraphView::MarkColumns);
    EXPECT_EQ(Differences(view->Surface().copy(plot), plain.copy(plot)), std::vector<std::string>{})
        << "the curve under the erased marks is back";

    const QImage beforeBands = view->Surface().copy();
    view->SetActivationTime({}); // long since activated: the press counts
    Mouse(*view, QEvent::MouseButtonPress, PointOf(*view, 4));
    ASSERT_TRUE(view->IsDragging());
    Mouse(*view, QEvent::MouseMove, PointOf(*view, 8));
    EXPECT_NE(view->Surface(), beforeBands);
    // Taking back the bands, then the marks, then repainting the columns gives back the image from
    // before the press.
    view->RedrawMode(CGraphView::EraseDragBands);
    view->RedrawMode(CGraphView::EraseStoredMarks);
    view->RedrawMode(CGraphView::MarkColumns);
    EXPECT_EQ(Differences(view->Surface().copy(plot), beforeBands.copy(plot)), std::vector<std::string>{});
}

// A click that sets a cursor leaves every curve as the full drawing shows it: also a curve that
// runs along the plot's top (the axis maximum), and beside an erased mark whose tick spans more
// than one measurement.
TEST_F(GraphViewTest, ACursorClickLeavesTheCurvesAsTheFullDrawingShowsThem) {
    // Measurements 11 to 16 end with two values at the axis maximum of 50, and 17 to 316 are all
    // at 50. Both ranges therefore have a curve running along the plot's top.
    AddRows(11, {10, 20, 30, 40, 50, 50});
    AddRows(17, std::vector<float>(300, 50.0f));
    CursorSourceInstance().SetCursorWindowOpen(true);
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    const struct {
        const char* name;
        std::int32_t first, last;
        std::int32_t storedFrom, storedTo; // 0: no cursors yet
        std::int32_t clicked;
    } cases[] = {{"the last segment at the maximum", 11, 16, 0, 0, 13},
                 {"a dense curve at the maximum with cursors set", 17, 316, 100, 200, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->Settings().SetCursorFrom(c.storedFrom);
        view->Settings().SetCursorTo(c.storedTo);
        ShowNumbers(*view, c.first, c.last);
        if (c.storedFrom > 0) {
            ASSERT_GT(CountColor(view->Surface(), view->PlotRect(), Navy), 0) << "the cursors are marked";
            ASSERT_LT(view->RecordX(Numbered(c.first + 1)) - view->RecordX(Numbered(c.first)), 3)
                << "measurements closer than a mark's tick is wide";
        }
        view->SetActivationTime({});
        Mouse(*view, QEvent::MouseButtonPress, PointOf(*view, c.clicked));
        Mouse(*view, QEvent::MouseButtonRelease, PointOf(*view, c.clicked));
        ASSERT_EQ(view->Settings().GetCursorFrom(), c.clicked);
        const QRect plot = view->PlotRect();
        const QImage clicked = view->Surface().copy(plot);

        // A full redraw must give the very same plot as the partial redraws the click made.
        view->RedrawNow(true);
        EXPECT_EQ(Differences(clicked, view->Surface().copy(plot)), std::vector<std::string>{});
    }
}

TEST_F(GraphViewTest, PressAndDragSetTheCursors) {
    CursorSourceInstance().SetCursorWindowOpen(true);
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ShowNumbers(*view, 1, 10);
    view->SetActivationTime(std::chrono::steady_clock::now());

    // The first press within a second of the activation is swallowed; the next one counts.
    Mouse(*view, QEvent::MouseButtonPress, PointOf(*view, 8));
    EXPECT_FALSE(view->IsDragging());
    Mouse(*view, QEvent::MouseButtonRelease, PointOf(*view, 8));
    Mouse(*view, QEvent::MouseButtonPress, PointOf(*view, 8));
    EXPECT_EQ(view->AnchorRecord().GetNumber(), 8);
    EXPECT_EQ(view->MovingRecord().GetNumber(), 8);
    // While dragging, the anchor stays at the pressed measurement 8 and only the moving record
    // follows the mouse.
    Mouse(*view, QEvent::MouseMove, PointOf(*view, 5));
    EXPECT_EQ(view->MovingRecord().GetNumber(), 5);
    // Release at 3 with anchor 8 sets the cursors in ascending order, 3 to 8, whichever way the
    // drag went.
    Mouse(*view, QEvent::MouseButtonRelease, PointOf(*view, 3));
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(view->Settings().GetCursorFrom(), 3);
    EXPECT_EQ(view->Settings().GetCursorTo(), 8);
    EXPECT_EQ(view->Settings().GetLeftCursorRecord().GetNumber(), 3);
    EXPECT_GT(CountColor(view->Surface(), ColumnOf(*view, view->RecordX(Numbered(3))), Navy), 0);

    // Shift moves only the second cursor.
    Mouse(*view, QEvent::MouseButtonPress, PointOf(*view, 6), Qt::ShiftModifier);
    Mouse(*view, QEvent::MouseButtonRelease, PointOf(*view, 6), Qt::ShiftModifier);
    // The anchor stays at 8, so the shifted click gives cursors 6 to 8.
    EXPECT_EQ(view->AnchorRecord().GetNumber(), 8);
    EXPECT_EQ(view->Settings().GetCursorFrom(), 6);
    EXPECT_EQ(view->Settings().GetCursorTo(), 8);

    // Without the cursor-values window a press does nothing.
    CursorSourceInstance().SetCursorWindowOpen(false);
    Mouse(*view, QEvent::MouseButtonPress, PointOf(*view, 2));
    EXPECT_FALSE(view->IsDragging());
}

TEST_F(GraphViewTest, NearestRecordOfAPoint) {
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ShowNumbers(*view, 1, 10);
    // step is the pixel distance between neighbouring measurements; positions left of the first or
    // right of the last one give the end measurements.
    const int step = view->RecordX(Numbered(2)) - view->RecordX(Numbered(1));
    const int x4 = view->RecordX(Numbered(4));
    const struct {
        int x;
        std::int32_t number;
    } cases[] = {{-20, 1}, {0, 1}, {x4, 4}, {x4 + step / 2 - 1, 4}, {x4 + step - step / 2, 5}, {100000, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(view->FindNearestRecord(c.x).GetNumber(), c.number) << "x " << c.x;
    }
}

TEST_F(GraphViewTest, KeysScrollTheRangeAndCommandsFollowTheAxisModes) {
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ShowNumbers(*view, 5, 10);
    const struct {
        int key;
        std::int32_t first;
        std::int32_t last;
    } steps[] = {{Qt::Key_PageUp, 3, 8}, {Qt::Key_PageDown, 5, 10}, {Qt::Key_Home, 1, 6}};
    for (const auto& step : steps) {
        QKeyEvent press(QEvent::KeyPress, step.key, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        EXPECT_EQ(view->Settings().GetRangeFirstNum(), step.first) << step.key;
        EXPECT_EQ(view->Settings().GetRangeLastNum(), step.last) << step.key;
    }

    std::vector<CommandTarget*> route{view};
    // Auto-scale mode 0 on the left axis disables LeftAxisFromZero. The right axis's command stays
    // enabled and sets that axis's minimum to 0.
    view->Settings().SetAutoScaleMode(0, 0);
    EXPECT_FALSE(QueryCommandState(route, WindowCommand::LeftAxisFromZero).IsEnabled());
    EXPECT_TRUE(QueryCommandState(route, WindowCommand::RightAxisFromZero).IsEnabled());
    view->OnCommand(WindowCommand::RightAxisFromZero);
    EXPECT_EQ(view->Settings().GetAutoScaleMin(1), 0.0f);
    // Zoom In stays disabled here, where no cursors were set and nothing was dragged.
    EXPECT_FALSE(QueryCommandState(route, WindowCommand::ZoomIn).IsEnabled());
}

TEST_F(GraphViewTest, NewDataIsAppendedMovesSetCursorsOnAndASequenceStopReadsTheRangeAgain) {
    bool busy = false;
    // The lambda reads busy, so the test decides when the connection counts as busy.
    links.connectionBusy = [&busy] { return busy; };
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ShowNumbers(*view, 1, 10);
    ASSERT_EQ(view->Data().CachedRecords(), 10u);
    const auto arrive = [view](std::int32_t number, float value) { Arrive(*view, number, value); };

    // Measurement 11 moves the ten-wide range from 1 to 10 on to 2 to 11. The cache still holds
    // ten records, and the new one is plotted in its column.
    arrive(11, 50);
    EXPECT_EQ(view->Settings().GetCursorFrom(), 0) << "cursors never set stay unset";
    EXPECT_EQ(view->Settings().GetRangeLastNum(), 11);
    EXPECT_EQ(view->Settings().GetRangeFirstNum(), 2);
    EXPECT_EQ(view->Data().CachedRecords(), 10u);
    EXPECT_EQ(view->LastPlottedNumber(), 11);
    EXPECT_GT(CountColor(view->Surface(), ColumnOf(*view, view->RecordX(Numbered(11)) - 1), Red), 0);

    busy = true;
    arrive(12, 50);
    EXPECT_EQ(view->LastPlottedNumber(), 11) << "nothing taken while the connection is busy";
    busy = false;
    arrive(13, 50); // the missed record makes the window read its range again
    // Record 12 was missed, so 13 makes the window read the ten-wide range ending at 13, which is
    // 4 to 13, from the database.
    const std::vector<std::int32_t> fourToThirteen = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    EXPECT_EQ(KeptNumbers(*view), fourToThirteen) << "measurements 4 to 13 of the database";
    EXPECT_EQ(view->LastPlottedNumber(), 13);

    // A sequence-stop notice alone leaves the kept records as they are.
    GetNotificationHub().Post(NotifySequenceStopped);
    EXPECT_EQ(KeptNumbers(*view), fourToThirteen);

    // Set cursors move on with the data, but not those of the cursor source while a dialog reads
    // them.
    view->Settings().SetCursorFrom(5);
    view->Settings().SetCursorTo(8);
    // Measurement 14 moves the range by one, and the set cursors 5 to 8 move with it to 6 to 9.
    arrive(14, 50);
    EXPECT_EQ(view->Settings().GetCursorFrom(), 6);
    EXPECT_EQ(view->Settings().GetCursorTo(), 9);
    // With this window as the cursor source and a modal edit in force, measurement 15 leaves the
    // cursors at 6 to 9.
    CursorSourceInstance().SetCursorSource(&view->Definition());
    {
        ScopedModalEdit editing;
        arrive(15, 50);
    }
    CursorSourceInstance().ReleaseCursorSource(&view->Definition());
    EXPECT_EQ(view->Settings().GetCursorFrom(), 6);
    EXPECT_EQ(view->Settings().GetCursorTo(), 9);
}

// While a dialog reads the cursors (the modal-edit flag set), the window that is the cursor
// source keeps its cursors on their measurements; every other window moves its cursors on.
TEST_F(GraphViewTest, WhileADialogReadsTheCursorsOnlyTheCursorSourceKeepsThem) {
    CGraphView* source = OpenWindow();
    CGraphView* other = OpenWindow();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(other, nullptr);
    for (CGraphView* view : {source, other}) {
        view->Settings().SetCursorFrom(3);
        view->Settings().SetCursorTo(5);
        ShowNumbers(*view, 1, 10);
    }
    CursorSourceInstance().SetCursorSource(&source->Definition());
    const auto cursors = [](CGraphView* view) {
        return std::pair(view->Settings().GetCursorFrom(), view->Settings().GetCursorTo());
    };
    using Cursors = std::pair<std::int32_t, std::int32_t>;
    {
        ScopedModalEdit editing;
        // Within the modal edit only the cursor source holds 3 to 5; measurement 11 moves the
        // other window's cursors to 4 to 6.
        HandOver(11, 20);
        EXPECT_EQ(cursors(source), Cursors(3, 5));
        EXPECT_EQ(cursors(other), Cursors(4, 6));
    }
    // Once the edit has ended, measurement 12 moves both windows' cursors by one.
    HandOver(12, 20);
    EXPECT_EQ(cursors(source), Cursors(4, 6));
    EXPECT_EQ(cursors(other), Cursors(5, 7));
    EXPECT_EQ(other->Settings().GetLeftCursorRecord().GetNumber(), 5);
    EXPECT_EQ(other->Settings().GetRightCursorRecord().GetNumber(), 7);
    CursorSourceInstance().ReleaseCursorSource(&source->Definition());
}

// The statistics of a stretch of measurements as the Cursor Values window shows them: minimum,
// maximum, average and standard deviation with three decimals.
std::vector<QString> StatisticTexts(const std::vector<double>& values) {
    // The result is minimum, maximum, average and sample standard deviation (dividing by count −
    // 1), each with three decimals. For 20, 10, 20 the average is 16.667 and the deviation is
    // √(200/3 / 2) = 5.774.
    const double count = static_cast<double>(values.size());
    const double average = std::accumulate(values.begin(), values.end(), 0.0) / count;
    double squares = 0.0;
    for (const double value : values) {
        squares += (value - average) * (value - average);
    }
    const auto text = [](double value) { return QString::number(value, 'f', 3); };
    return {text(*std::min_element(values.begin(), values.end())),
            text(*std::max_element(values.begin(), values.end())), text(average),
            text(std::sqrt(squares / (count - 1.0)))};
}

std::vector<QString> ShownStatistics(const CCursorView& cursorValues) {
    std::vector<QString> texts;
    // Reads the four labels of row 0 in the order StatisticTexts returns them, so the label with
    // RowFirstValue's id is compared with the minimum.
    for (const int id : {CCursorView::RowFirstValue(0), CCursorView::RowMaximum(0),
                         CCursorView::RowAverage(0), CCursorView::RowStdDev(0)}) {
        texts.push_back(cursorValues.Item<QLabel>(id)->text());
    }
    return texts;
}

// While a sequence runs, the Cursor Values window's statistics slide with the cursors over the
// newest measurements, and stand still while a dialog reads the cursors.
TEST_F(GraphViewTest, TheCursorValuesStatisticsSlideWithTheCursors) {
    std::map<std::int32_t, double> values = {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50},
                                             {6, 40}, {7, 30}, {8, 20}, {9, 10}, {10, 20}};
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ShowNumbers(*view, 1, 10);
    CCursorView* cursorValues = OpenCursorValues();
    ASSERT_NE(cursorValues, nullptr);
    // Activating the frame, focusing the view and letting events run makes this window the cursor
    // source that the Cursor Values window follows.
    view->GetParentFrame()->ActivateFrame();
    view->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(CursorSourceInstance().GetCursorSource(), &view->Definition());
    view->SetActivationTime({});
    // A long-past activation lets the press count; dragging from 8 to 10 puts the cursors over the
    // last three measurements.
    Mouse(*view, QEvent::MouseButtonPress, PointOf(*view, 8));
    Mouse(*view, QEvent::MouseMove, PointOf(*view, 10));
    Mouse(*view, QEvent::MouseButtonRelease, PointOf(*view, 10));

    // The expected labels come from the values map, which arrive keeps up to date, so each new
    // measurement enters the expected statistics.
    const auto shown = [&](std::int32_t from, std::int32_t to) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        std::vector<double> between;
        for (std::int32_t number = from; number <= to; ++number) {
            between.push_back(values.at(number));
        }
        const auto label = [cursorValues](int id) { return cursorValues->Item<QLabel>(id)->text(); };
        EXPECT_EQ(label(CCursorView::LeftPosition), QString::number(from));
        EXPECT_EQ(label(CCursorView::RightPosition), QString::number(to));
        EXPECT_EQ(label(CCursorView::SampleCount), QString::number(to - from + 1));
        EXPECT_EQ(ShownStatistics(*cursorValues), StatisticTexts(between));
    };
    shown(8, 10);
    const auto arrive = [&](std::int32_t number, float value) {
        values[number] = value;
        Arrive(*view, number, value);
    };
    // Each arrival moves both cursors by one and keeps three measurements, so 8 to 10 becomes 9 to
    // 11.
    arrive(11, 50);
    shown(9, 11);
    arrive(12, 45);
    shown(10, 12);
    {
        ScopedModalEdit editing;
        // Under the modal edit, measurement 13 moves nothing and the statistics stay those of 10
        // to 12.
        arrive(13, 30);
        shown(10, 12);
    }
    // After the edit, measurement 14 moves the cursors a single step, to 11 to 13, not two.
    arrive(14, 35);
    shown(11, 13);
}

TEST_F(GraphViewTest, PrintsOnePageAndCopiesSvgWithABitmap) {
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ShowNumbers(*view, 1, 10);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graph.pdf"));
    // The high-resolution printer writes a PDF into a temporary directory; a file of more than
    // 1000 bytes shows that a page was drawn.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ASSERT_TRUE(view->PrintTo(printer));
    EXPECT_GT(std::filesystem::file_size(path.toStdString()), 1000u);
    // Printing leaves the window's own surface image in place.
    EXPECT_FALSE(view->Surface().isNull());

    // Copy puts both an SVG document with a set text and a bitmap on the clipboard.
    view->OnCommand(StandardCommand::EditCopy);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasFormat(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(copied->data(QStringLiteral("image/svg+xml")).contains("TarnPC Software"));
    EXPECT_TRUE(copied->hasImage());
}

} // namespace

namespace {

TEST_F(GraphViewTest, WindowPropertiesOnOkClearsTheCursorsAndCancelKeepsThem) {
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ShowNumbers(*view, 1, 10);
    const struct {
        bool ok;
        std::int32_t cursorFrom;
    } answers[] = {{false, 3}, {true, 0}};
    for (const auto& answer : answers) {
        view->Settings().SetCursorFrom(3);
        view->Settings().SetCursorTo(6);
        QString caption;
        // Runs when the sheet opens. It finds the button whose text, with the '&' mnemonic marker
        // removed, is OK or Cancel, and clicks it; it fails the test when no button matches.
        AnswerNextModal([&](QWidget* modal) {
            auto* sheet = dynamic_cast<CGraphWindowSheet*>(modal);
            ASSERT_NE(sheet, nullptr);
            caption = sheet->windowTitle();
            const QString wanted = answer.ok ? QStringLiteral("OK") : QStringLiteral("Cancel");
            for (QAbstractButton* button : sheet->findChildren<QAbstractButton*>()) {
                if (button->text().remove(QLatin1Char('&')) == wanted) {
                    button->click();
                    return;
                }
            }
            ADD_FAILURE() << "no button " << wanted.toStdString();
        });
        // The sheet is opened and answered within this call, so the caption and the cursors can be
        // checked right after it.
        view->OnCommand(WindowCommand::WindowProperties);
        EXPECT_EQ(caption, QStringLiteral("Graph Window Properties"));
        EXPECT_EQ(view->Settings().GetCursorFrom(), answer.cursorFrom) << answer.ok;
    }
}

} // namespace

namespace {

TEST_F(GraphViewTest, ADragKeepsItsRecordsAndBandsWhileNewDataArrivesAndItsCursorsThenMoveOn) {
    CursorSourceInstance().SetCursorWindowOpen(true);
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ShowNumbers(*view, 1, 10);
    view->SetActivationTime({});
    Mouse(*view, QEvent::MouseButtonPress, PointOf(*view, 3));
    Mouse(*view, QEvent::MouseMove, PointOf(*view, 6));
    // Measurement 11 arrives mid-drag; the drag keeps its records 3 and 6.
    Arrive(*view, 11, 20);
    EXPECT_EQ(view->AnchorRecord().GetNumber(), 3);
    EXPECT_EQ(view->MovingRecord().GetNumber(), 6);
    // The bands are on the screen again: taking them away changes the picture.
    const QImage withBands = view->Surface().copy();
    view->RedrawMode(CGraphView::EraseDragBands);
    EXPECT_NE(view->Surface(), withBands);
    // The bands are put back before the release, so the drag ends as it was.
    view->RedrawMode(CGraphView::DragBands);
    Mouse(*view, QEvent::MouseButtonRelease, PointOf(*view, 6));
    EXPECT_EQ(view->Settings().GetCursorFrom(), 3);
    EXPECT_EQ(view->Settings().GetCursorTo(), 6);

    // The next measurement moves the set cursors on with the range; their marks stay drawn.
    Arrive(*view, 12, 20);
    EXPECT_EQ(view->AnchorRecord().GetNumber(), 4);
    EXPECT_EQ(view->MovingRecord().GetNumber(), 7);
    EXPECT_EQ(view->Settings().GetCursorTo(), 7);
    // More navy than one plot-high column holds shows that more than one mark column is drawn.
    EXPECT_GT(CountColor(view->Surface(), view->PlotRect(), Navy), view->PlotRect().height());
}

} // namespace

namespace {

TEST_F(GraphViewTest, CursorIntervalFormZoomsToTheCursorsWhateverWasPlotted) {
    const ScopedCursorIntervalForm form;
    AddRows(11, {10, 20, 30, 40, 50, 40, 30, 20, 10, 20});
    CursorSourceInstance().SetCursorWindowOpen(true);
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    std::vector<CommandTarget*> route{view};
    // A drag over 10 to 12 (three measurements), in either direction, does not enable Zoom In,
    // while 10 to 13 (four) does. The fourth case starts from the last plotted measurement, 13.
    const struct {
        std::int32_t shownLast, anchor, moving;
        bool zooms;
        std::int32_t first, last;
    } cases[] = {
        {20, 10, 12, false, 1, 20}, {20, 12, 10, false, 1, 20},
        {20, 10, 13, true, 10, 13}, {13, 13, 10, true, 10, 13}, // the anchor on the last plotted measurement
        {20, 5, 18, true, 5, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.anchor) + " to " + std::to_string(c.moving));
        ShowNumbers(*view, 1, c.shownLast);
        // Activated ten seconds ago, so the first press is not swallowed.
        view->SetActivationTime(std::chrono::steady_clock::now() - std::chrono::seconds(10));
        Mouse(*view, QEvent::MouseButtonPress, PointOf(*view, c.anchor));
        Mouse(*view, QEvent::MouseMove, PointOf(*view, c.moving));
        Mouse(*view, QEvent::MouseButtonRelease, PointOf(*view, c.moving));
        ASSERT_EQ(view->AnchorRecord().GetNumber(), c.anchor);
        ASSERT_EQ(view->MovingRecord().GetNumber(), c.moving);
        EXPECT_EQ(view->LastPlottedNumber(), c.shownLast);
        EXPECT_EQ(QueryCommandState(route, WindowCommand::ZoomIn).IsEnabled(), c.zooms);
        // Zoom In is issued in every case; where it is disabled, the range stays 1 to 20.
        view->OnCommand(WindowCommand::ZoomIn);
        EXPECT_EQ(view->Settings().GetRangeFirstNum(), c.first);
        EXPECT_EQ(view->Settings().GetRangeLastNum(), c.last);
    }

    // Zoom Out widens both ends by a quarter of the span (at least one measurement).
    view->OnCommand(WindowCommand::ZoomOut);
    // The range 5 to 18 spans 13; a quarter, rounded down, is 3, so the range becomes 2 to 21.
    EXPECT_EQ(view->Settings().GetRangeFirstNum(), 2);
    EXPECT_EQ(view->Settings().GetRangeLastNum(), 21);
}

TEST_F(GraphViewTest, CursorIntervalFormMovesItsRangeAndCursorsOnlyFromTheMeasurementBefore) {
    const ScopedCursorIntervalForm form;
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ShowNumbers(*view, 1, 10);
    view->Settings().SetCursorFrom(3);
    view->Settings().SetCursorTo(5);
    // Measurement 11 moves the range from 1 to 10 on to 2 to 11, and cursors 3 to 5 move with it.
    Arrive(*view, 11, 50);
    EXPECT_EQ(view->Settings().GetRangeFirstNum(), 2);
    EXPECT_EQ(view->Settings().GetRangeLastNum(), 11);
    EXPECT_EQ(view->Settings().GetCursorFrom(), 4);
    EXPECT_EQ(view->LastPlottedNumber(), 11);

    // The user went back to measurements 1 to 6: the window stays and keeps its cursors.
    ShowNumbers(*view, 1, 6);
    // Measurement 12 does not directly follow 6, the range's last measurement, so neither the
    // range nor the cursors move.
    Arrive(*view, 12, 50);
    EXPECT_EQ(view->Settings().GetRangeFirstNum(), 1);
    EXPECT_EQ(view->Settings().GetRangeLastNum(), 6);
    EXPECT_EQ(view->Settings().GetCursorFrom(), 4);
    EXPECT_EQ(view->Settings().GetCursorTo(), 6);
    EXPECT_EQ(view->LastPlottedNumber(), 6);
}

} // namespace

namespace {

// Graph over 21 to 40, Page Up (12 to 31), then measurement 41: the window moves to 22 to 41 and
// shows every measurement of it, not 22 to 31 and a line on to 41.
TEST_F(GraphViewTest, ANewMeasurementAfterTheRangeWasMovedBackShowsTheWholeRange) {
    // Measurements 11 to 40 get these thirty values.
    AddRows(11, {20, 30, 40, 50, 40, 30, 20, 10, 20, 30, 20, 30, 40, 50, 40,
                 30, 20, 10, 20, 30, 20, 30, 40, 50, 40, 30, 20, 10, 20, 30});
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ShowNumbers(*view, 21, 40);
    QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &pageUp);
    ASSERT_EQ(view->Settings().GetRangeFirstNum(), 12);
    // Page Up moved the range nine back, to 12 to 31. Measurement 41 takes it to 22 to 41, and all
    // twenty measurements must be read, not only those kept from 12 to 31.
    Arrive(*view, 41, 25);
    EXPECT_EQ(view->Settings().GetRangeFirstNum(), 22);
    EXPECT_EQ(view->Settings().GetRangeLastNum(), 41);
    std::vector<std::int32_t> wanted(20);
    std::iota(wanted.begin(), wanted.end(), 22);
    EXPECT_EQ(KeptNumbers(*view), wanted);
    // The axis scaling sees them all: the data range reaches 10 (measurement 28) and 50.
    EXPECT_EQ(view->Settings().GetDataMin(0), 10.0f);
    EXPECT_EQ(view->Settings().GetDataMax(0), 50.0f);
}

// The start of a sequence, a user event and an alarm stored with a new measurement are drawn as
// soon as it arrives, exactly as after the window read its range again.
TEST_F(GraphViewTest, ALiveMeasurementIsDrawnWithItsEventsAsAfterAReload) {
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ShowNumbers(*view, 1, 10);
    // The sequence start and the pending user event go with the next stored measurement, together
    // with the alarm passed to Arrive.
    StartSequence();
    GetMeasurementStore().SetPendingUserEvent(MeasEvent(EventUser, "door opened", 0.0f));
    Arrive(*view, 11, 40, {MeasEvent(EventAlarm, "", 0.0f)});
    Arrive(*view, 12, 30); // measurement 11 is no longer on the plot's right edge
    ASSERT_TRUE(sink->shown.empty());
    const QImage live = view->Surface().copy();
    // The second-to-last cached record is measurement 11, since 12 follows it.
    const MeasRecord& eleventh = view->Data().CachedRecord(view->Data().CachedRecords() - 2);
    ASSERT_EQ(eleventh.GetNumber(), 11);
    EXPECT_TRUE(eleventh.HasEvent(EventSequenceStarted));
    EXPECT_TRUE(eleventh.HasEvent(EventUser));
    EXPECT_TRUE(eleventh.HasEvent(EventAlarm));
    // The grey start line and the user event's line stand at measurement 11.
    const QRect column = ColumnOf(*view, view->RecordX(Numbered(11)));
    // Grey and the user-event colour together cover more than half of measurement 11's column.
    EXPECT_GT(CountColor(live, column, 0x808080) + CountColor(live, column, 0xC00000), column.height() / 2);

    // Reading the range from the database and redrawing fully must give the same whole-surface
    // image as the live path did.
    view->ReloadData();
    view->RedrawNow(true);
    EXPECT_EQ(Differences(view->Surface(), live), std::vector<std::string>{});
}

} // namespace

namespace {

// New windows, placed by the MDI area where they overlap least, lie wholly inside the area, so
// every part of them can be seen.
TEST_F(GraphViewTest, NewWindowsOpenInsideTheArea) {
    // The viewport's rectangle is the area each new frame must lie wholly inside.
    const QRect area = mainFrame->MdiArea()->viewport()->rect();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Each of six frames is created and initially updated as a new window would be; processing
        // events lets the MDI area place it.
        ChildFrame* frame = graphic->CreateNewFrame(*document, mainFrame.get());
        ASSERT_NE(frame, nullptr);
        graphic->InitialUpdateFrame(frame, *document, true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(frame->geometry()));
        EXPECT_GE(frame->width(), area.width() / 2) << "a good part of the area";
    }
}

} // namespace

namespace {

// A cursor whose measurement the range no longer holds leaves no mark beside the plot, on the
// value axis's labels.
TEST_F(GraphViewTest, ACursorOutsideTheRangeIsNotMarkedBesideThePlot) {
    CursorSourceInstance().SetCursorWindowOpen(true);
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    view->Settings().SetCursorFrom(3);
    view->Settings().SetCursorTo(7);
    ShowNumbers(*view, 1, 10);
    ASSERT_EQ(view->Settings().GetLeftCursorRecord().GetNumber(), 3);
    // Measurement 3 lies a few pixels left of the plot, over the left axis's labels.
    view->Settings().SetRangeFirstNum(4);
    view->Settings().SetRangeLastNum(100);
    view->ReloadData();
    view->RedrawNow(true);
    const QRect plot = view->PlotRect();
    // The strip left of the plot, less a 4-pixel margin, holds the left axis's labels.
    const QRect beside(0, 0, plot.left() - 4, view->Surface().height());
    const QImage before = view->Surface().copy(beside);
    view->RedrawMode(CGraphView::StoredMarks);
    EXPECT_EQ(CountColor(view->Surface(), beside, Navy), 0);
    // Cursor 7 lies inside the new range and must still be marked.
    EXPECT_GT(CountColor(view->Surface(), ColumnOf(*view, view->RecordX(Numbered(7))), Navy), 0)
        << "the cursor inside";
    view->RedrawMode(CGraphView::EraseStoredMarks);
    EXPECT_EQ(Differences(view->Surface().copy(beside), before), std::vector<std::string>{})
        << "nothing erased beside the plot either";
}

} // namespace

namespace {

// A graph printed at a printer's resolution, portrait or landscape: it takes four fifths of the
// page's width and height, starting 8 % in from the left and top edges; every text (axis labels,
// legend, event letters) stands wholly on the page, nothing of it cut off, no two overlap; the
// curves are drawn with lines a printer shows.
TEST_F(GraphViewTest, APrintedGraphFillsFourFifthsOfThePage) {
    // A user event at measurement 5 puts an event letter among the printed texts.
    AddEvent(TimeOf(5, 60), EventUser);
    CGraphView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    const struct {
        const char* name;
        bool numbers;
        std::int64_t first, last; // numbers, or seconds after measurement 1
    } ranges[] = {{"numbers 1 to 10", true, 1, 10},
                  {"numbers 1 to 10000", true, 1, 10000},
                  {"one hour", false, 0, 3600},
                  {"ten minutes", false, 0, 600},
                  {"ten days", false, 0, 10 * 86400}};
    const struct {
        int dpi;
        bool landscape;
    } printers[] = {{300, false}, {300, true}, {600, false}, {600, true}, {1200, false}};
    for (const auto& range : ranges) {
        for (const auto& printer : printers) {
            SCOPED_TRACE(std::string(range.name) + ", " + std::to_string(printer.dpi) + " dpi" +
                         (printer.landscape ? ", landscape" : ""));
            ShowNumbers(*view, 1, 10);
            WindowSettings& settings = view->Settings();
            settings.SetNumberMode(range.numbers);
            if (range.numbers) {
                settings.SetRangeFirstNum(static_cast<std::int32_t>(range.first));
                settings.SetRangeLastNum(static_cast<std::int32_t>(range.last));
            } else {
                settings.SetRangeFirstTime(TimeOf(1, 60) + range.first);
                settings.SetRangeLastTime(TimeOf(1, 60) + range.last);
            }
            // A second curve on the right axis puts a legend entry on each side.
            CurveEntry right = settings.Curves().front();
            right.SetAxis(1);
            right.SetColorNum(2);
            settings.Curves().push_back(right);
            // Reloads so that the changed range and the added curve are used when printing.
            view->ReloadData();
            // A4: 210 × 297 mm.
            QSize page(printer.dpi * 210 * 10 / 254, printer.dpi * 297 * 10 / 254);
            if (printer.landscape) {
                page.transpose();
            }
            PrintedPage printed(page, printer.dpi);
            QPainter painter(&printed);
            // PrintOn draws onto the PrintedPage engine, which keeps texts and lines rather than
            // pixels.
            ASSERT_TRUE(view->PrintOn(painter, page, printer.dpi, {}));
            painter.end();

            const std::vector<PrintedPage::Text>& texts = printed.Texts();
            ASSERT_GT(texts.size(), 8u);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const PrintedPage::Text& text = texts[i];
                const std::string name = text.text.toStdString();
                EXPECT_TRUE(printed.Page().contains(text.box)) << name << " leaves the page";
                // A visible part more than half a pixel narrower or lower than the box means the
                // clipping cut the text.
                EXPECT_NEAR(text.visible.width(), text.box.width(), 0.5) << name << " is cut off";
                EXPECT_NEAR(text.visible.height(), text.box.height(), 0.5) << name << " is cut off";
                for (std::size_t j = i + 1; j < texts.size(); ++j) {
                    // Overlaps of less than one pixel in either direction are allowed, so texts
                    // may touch.
                    const QRectF both = text.box.intersected(texts[j].box);
                    EXPECT_TRUE(both.width() < 1.0 || both.height() < 1.0)
                        << name << " overlaps " << texts[j].text.toStdString();
                }
            }
            // Everything drawn, texts and lines, lies within 1 % of the page from the edges of
            // the graph's area: 8 % to 88 % of the page's width and of its height.
            QRectF drawn;
            for (const PrintedPage::Text& text : texts) {
                drawn |= text.visible;
            }
            for (const PrintedPage::Line& line : printed.Lines()) {
                drawn |= QRectF(line.line.p1(), line.line.p2()).normalized();
            }
            // One hundredth of the page in each direction; drawn edges are measured in these units
            // against 8 and 88.
            const double across = page.width() / 100.0;
            const double down = page.height() / 100.0;
            EXPECT_NEAR(drawn.left() / across, 8.0, 1.0);
            EXPECT_NEAR(drawn.right() / across, 88.0, 1.0);
            EXPECT_NEAR(drawn.top() / down, 8.0, 1.0);
            EXPECT_NEAR(drawn.bottom() / down, 88.0, 1.0);
            // A red curve line must be at least dpi/80 wide, less half a pixel: 7.5 at 600 dpi and
            // 15 at 1200.
            const double printerPixel = printer.dpi / 80.0;
            bool curveSeen = false;
            for (const PrintedPage::Line& line : printed.Lines()) {
                if (line.color == ColorFromValue(Red)) {
                    curveSeen = true;
                    EXPECT_GE(line.width, printerPixel - 0.5) << "a hairline curve";
                }
            }
            EXPECT_TRUE(curveSeen);
        }
    }
}

} // namespace
