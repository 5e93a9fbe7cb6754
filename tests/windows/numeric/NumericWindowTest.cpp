/*
 * Drives real CNumView table windows over a measurement table filled by AddNumbered. It checks
 * layout, scrolling, cursor selection, zoom commands, printing, and how live measurements from
 * HandOver change the rows. Window builds, shows and loads each view before a test reads its
 * Surface, the clipboard picture or its settings. The cursor source, notification hub, range form
 * and measurement store are global, so the fixture and scoped helpers set and reset them around
 * each test. Tests call RedrawNow after a change because LastNumber and Surface report only what
 * was last drawn.
 */
#include "CurrentSequence.h"
#include "CursorSource.h"
#include "DeviceContext.h"
#include "MeasRowsFixture.h"
#include "MeasurementStore.h"
#include "ModalEditFlag.h"
#include "NotificationHub.h"
#include "NumView.h"
#include "ScopedRangeForm.h"
#include "StandardCommands.h"
#include "TaskRecordsets.h"
#include "TaskViews.h"
#include "WindowViewLinks.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QTest>
#include <numeric>

namespace {

// Command ids sent through OnCommand and looked up with QueryCommandState in the zoom tests.
constexpr int ZoomInCommand = 32824;
constexpr int ZoomOutCommand = 32815;

// Numeric windows on a task whose measurements 1 to n carry filter A's value n / 10.
class NumericWindowTest : public MeasRowsFixture {
protected:
    void SetUp() override {
        MeasRowsFixture::SetUp();
        GetCurrentSequence().Settings().SetFilterActive(0, true);
        AttachMeasurementStore();
    }
    void TearDown() override {
        // Clears the cursor window flag that some tests set, so it cannot carry into the next
        // test.
        CursorSourceInstance().SetCursorWindowOpen(false);
        DetachMeasurementStore();
        GetCurrentSequence().Settings() = SequenceSettings();
        MeasRowsFixture::TearDown();
    }

    static std::vector<std::int32_t> KeptNumbers(CNumView& view) {
        return MeasRowsFixture::KeptNumbers(view.Data());
    }

    static std::vector<std::int32_t> Sequence(std::int32_t first, std::int32_t last) {
        // Inclusive list from first to last; for example, Sequence(2, 11) holds ten numbers.
        std::vector<std::int32_t> numbers(static_cast<std::size_t>(last - first + 1));
        std::iota(numbers.begin(), numbers.end(), first);
        return numbers;
    }

    void AddNumbered(int count) {
        CORecMeas meas;
        meas.Open(CRecordset::dynaset);
        for (int n = 1; n <= count; ++n) {
            meas.AddNew();
            meas.m_MeasTime = TimeOf(n, 60);
            meas.m_MeasNo = n;
            // Every other filter holds NoValue, so only column A has data and any other column
            // shows n/a.
            meas.m_FilterValues.fill(NoValue);
            meas.m_FilterValues[0] = static_cast<float>(n) / 10.0f;
            meas.Update();
        }
    }

    // A shown window in number mode over measurements 1 to last with columns on the filters.
    std::unique_ptr<CNumView> Window(int last, std::vector<int> filters, bool numberMode = true,
                                     WindowViewLinks links = {}) {
        auto view = std::make_unique<CNumView>(std::move(links));
        WindowSettings& settings = view->Settings();
        settings.SetNumberMode(numberMode);
        settings.SetRangeLastNum(last);
        settings.SetRangeFirstNum(1);
        // Both range pairs are set, so number mode and time mode show the same measurements.
        settings.SetRangeFirstTime(TimeOf(1, 60));
        settings.SetRangeLastTime(TimeOf(last, 60));
        // The curves a new settings object takes from the sequence are dropped, so the columns are
        // exactly the filters passed.
        settings.Curves().clear();
        for (const int filter : filters) {
            CurveEntry curve;
            curve.SetContext(&GetCurrentSequence().Settings(), &settings);
            curve.SetFilter(filter);
            curve.SetAxis(CurveEntry::NotPlaced);
            curve.SetDefaultUnit();
            settings.Curves().push_back(curve);
        }
        view->resize(500, 300);
        view->show();
        // Drawing needs a shown, exposed window. ReloadData then reads the range, and
        // RedrawNow(true) draws it at once so that Surface and the row queries are current.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->ReloadData();
        view->RedrawNow(true);
        return view;
    }

    // The texts of the table as the clipboard picture holds them.
    static QString CopiedPicture(CNumView& view) {
        view.OnEditCopy();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        // An empty string when the clipboard holds no data makes the contains checks fail rather
        // than read through a null pointer.
        return data != nullptr ? QString::fromUtf8(data->data(QStringLiteral("image/svg+xml"))) : QString();
    }

    // Rows (client y) where navy pixels of the cursor lines lie.
    static std::vector<int> CursorLineRows(const CNumView& view) {
        std::vector<int> rows;
        const QImage& image = view.Surface();
        for (int y = 0; y < image.height(); ++y) {
            // Samples one pixel column just inside the cells, where only the navy cursor lines are
            // expected in that colour.
            if (image.pixelColor(CNumView::CellMargin + 20, y) == QColor(0, 0, 128)) {
                rows.push_back(y);
            }
        }
        return rows;
    }
};

TEST_F(NumericWindowTest, ColumnsAndRowsFollowTheSettings) {
    struct Case {
        const char* name;
        int last;
        std::vector<int> filters;
        bool numberMode;
        std::vector<QString> texts;
        bool empty = false;
    };
    // The first case runs before any measurement exists. AddNumbered runs once, before the first
    // case that expects data, and the later cases share those five rows. ">3<" and ">5<" match a
    // number as a whole SVG text element, and 0.500 is measurement 5's value, 5 / 10.
    const std::vector<Case> cases = {
        {"no measurements yet", 5, {0}, true, {"(No data)"}, true},
        {"number mode", 5, {0}, true, {"Meas. No.", "A: CO2", "[ppm]", ">3<", "0.500", "(No data)"}},
        {"time mode", 5, {0, 5}, false, {">Time<", "W: ", "24-05-01 10:02:00", "n/a"}},
        {"no columns", 5, {}, true, {"Meas. No.", ">5<"}},
    };
    bool added = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.empty && !added) {
            AddNumbered(5);
            added = true;
        }
        auto view = Window(c.last, c.filters, c.numberMode);
        const bool empty = c.empty;
        const QString picture = CopiedPicture(*view);
        for (const QString& text : c.texts) {
            // "(No data)" is listed for a filled table only so that its absence is checked.
            if (text == "(No data)" && !empty) {
                EXPECT_FALSE(picture.contains(text));
            } else {
                EXPECT_TRUE(picture.contains(text)) << text.toStdString();
            }
        }
        if (c.filters.empty()) {
            EXPECT_LT(view->TableWidth(), 100);
        }
        // An empty table reports first 0 and last -1, meaning no rows.
        EXPECT_EQ(view->FirstNumber(), empty ? 0 : 1);
        EXPECT_EQ(view->LastNumber(), empty ? -1 : c.last);
    }
}

TEST_F(NumericWindowTest, DrawsOnlyTheVisibleRowsOfALongTable) {
    AddNumbered(400);
    auto view = Window(400, {0});
    const int h = view->RowHeight();
    // Only the rows in view, plus up to two partly shown ones, are drawn.
    EXPECT_LE(view->DrawnRows(), view->ClientSize().height() / h + 2);
    // The full height is 400 rows plus two and a half row heights plus half the cell margin.
    EXPECT_EQ(view->TotalSize().height(), h * 400 + 5 * h / 2 + CNumView::CellMargin / 2);
    view->ScrollToPosition(QPoint(0, h * 300));
    view->RedrawNow(true);
    EXPECT_LE(view->DrawnRows(), view->ClientSize().height() / h + 2);
    // Row n's centre lies at (n + 2) * h from the top, so content y 300 * h is the centre of row
    // 298.
    EXPECT_EQ(view->FindNearestRow(0).GetNumber(), 298);
}

// Keys move by rows and pages and to the table's ends; with Ctrl they move the window's range.
TEST_F(NumericWindowTest, KeysScrollTheTableAndWithCtrlMoveTheRange) {
    AddNumbered(400);
    auto view = Window(200, {0});
    const int h = view->RowHeight();
    const auto position = [&] { return view->ScrollPosition().y(); };
    QTest::keyClick(view.get(), Qt::Key_Down);
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(position(), 2 * h);
    QTest::keyClick(view.get(), Qt::Key_PageDown);
    // Page Down moves more than half a client height beyond the two rows already scrolled.
    EXPECT_GT(position(), 2 * h + view->ClientSize().height() / 2);
    QTest::keyClick(view.get(), Qt::Key_End);
    EXPECT_EQ(position(), view->TotalSize().height() - view->ClientSize().height());
    QTest::keyClick(view.get(), Qt::Key_Home);
    EXPECT_EQ(position(), 0);

    const auto range = [&] {
        return std::pair(view->Settings().GetRangeStart(), view->Settings().GetRangeEnd());
    };
    // Ctrl+End moves the 200-measurement range so that it ends at the newest stored measurement,
    // 400, and keeps its length.
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(range(), (std::pair<std::int64_t, std::int64_t>(201, 400)));
    QTest::keyClick(view.get(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_LT(range().first, 201);
    // The ends differ by 199 because both count, giving 200 rows.
    EXPECT_EQ(range().second - range().first, 199) << "the length is kept";
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(range(), (std::pair<std::int64_t, std::int64_t>(1, 200)));
    QTest::keyClick(view.get(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_GT(range().first, 1);
}

TEST_F(NumericWindowTest, DraggingSelectsTheCursorsAndDrawsTheirLines) {
    AddNumbered(20);
    // Cursors are only selected while the cursor window is open.
    CursorSourceInstance().SetCursorWindowOpen(true);
    auto view = Window(20, {0});
    const int h = view->RowHeight();
    // Row n's centre in client coordinates; this holds only while the table is not scrolled.
    const auto rowCentre = [&](int number) { return QPoint(60, (number + 2) * h); };

    // A click right after the activation starts no selection.
    view->OnActivateView(true);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, rowCentre(3));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, rowCentre(3));
    EXPECT_EQ(view->Settings().GetCursorFrom(), 0);

    // ForgetActivation clears the just-activated state, so the next press starts a selection.
    view->ForgetActivation();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, rowCentre(6));
    // A hand-built move event carrying the held left button, which drags from row 6 up to row 3.
    QMouseEvent move(QEvent::MouseMove, rowCentre(3), view->viewport()->mapToGlobal(rowCentre(3)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, rowCentre(3));
    EXPECT_EQ(view->Settings().GetCursorFrom(), 3);
    EXPECT_EQ(view->Settings().GetCursorTo(), 6);
    // Rows 3 to 6 are four samples: the cursors are stored in order and include both ends.
    EXPECT_EQ(view->Settings().Curves()[0].GetSampleCount(), 4);
    const std::vector<int> lines = CursorLineRows(*view);
    ASSERT_EQ(lines.size(), 2u);
    // The two lines bracket those four rows, 4 * h apart.
    EXPECT_EQ(lines[1] - lines[0], 4 * h);

    // Shift extends from the anchor.
    view->ForgetActivation();
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(9));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(9));
    // The anchor stays at row 6 from the earlier press, so Shift at 9 gives 6 to 9.
    EXPECT_EQ(view->Settings().GetCursorFrom(), 6);
    EXPECT_EQ(view->Settings().GetCursorTo(), 9);
}

TEST_F(NumericWindowTest, ANewMeasurementJoinsTheKeptRecordsAndTheStopReadsTheRangeAgain) {
    AddNumbered(10);
    auto view = Window(10, {0});
    // Range 1 to 10 keeps its length: 11 joins at the end and 1 drops out, giving 2 to 11.
    HandOver(11, 42.0f);
    view->RedrawNow(true);
    EXPECT_EQ(view->LastNumber(), 11);
    EXPECT_EQ(view->Data().CachedRecord(view->Data().CachedRecords() - 1).GetFilterValue(0), 42.0f);
    EXPECT_EQ(view->Settings().GetRangeLastNum(), 11);
    EXPECT_EQ(KeptNumbers(*view), Sequence(2, 11));

    // Code 6 reads the range again: the last row now has the stop event stored for it.
    GetNotificationHub().Post(NotifySequenceStopped);
    view->RedrawNow(true);
    EXPECT_EQ(view->LastNumber(), 11);
    EXPECT_TRUE(view->Data().CachedRecord(view->Data().CachedRecords() - 1).HasEvent(EventSequenceStopped));
}

// New data moves the cursors on by one measurement; while a modal dialog reads the cursors, the
// cursor source keeps its cursors and every other window still moves its own. Cursors never set
// stay unset.
TEST_F(NumericWindowTest, NewDataMovesTheCursorsOnExceptThoseOfTheCursorSourceWhileAModalDialogReadsThem) {
    AddNumbered(10);
    auto view = Window(10, {0});
    auto other = Window(10, {0});
    auto unset = Window(10, {0});
    for (CNumView* window : {view.get(), other.get()}) {
        window->Settings().SetCursorFrom(3);
        window->Settings().SetCursorTo(5);
    }
    const auto cursors = [](const std::unique_ptr<CNumView>& window) {
        return std::pair(window->Settings().GetCursorFrom(), window->Settings().GetCursorTo());
    };
    using Cursors = std::pair<std::int32_t, std::int32_t>;
    // The first window becomes the cursor source, the window whose cursors the modal dialog reads.
    // Through the two handovers the other window goes 3-5, 4-6, 5-7.
    CursorSourceInstance().SetCursorSource(&view->Definition());
    {
        const ScopedModalEdit modal;
        HandOver(11, 1.0f);
        EXPECT_EQ(cursors(view), Cursors(3, 5));
        EXPECT_EQ(cursors(other), Cursors(4, 6));
    }
    HandOver(12, 1.0f);
    EXPECT_EQ(cursors(view), Cursors(4, 6));
    EXPECT_EQ(cursors(other), Cursors(5, 7));
    EXPECT_EQ(cursors(unset), Cursors(0, 0));
    CursorSourceInstance().ReleaseCursorSource(&view->Definition());
}

TEST_F(NumericWindowTest, CursorIntervalFormZoomsToTwoDifferentRows) {
    // Installs the cursor interval form for this test only.
    const ScopedCursorIntervalForm form;
    AddNumbered(30);
    CursorSourceInstance().SetCursorWindowOpen(true);
    auto view = Window(30, {0});
    // Tall enough that the clicked rows lie in view without scrolling, which rowCentre assumes.
    view->resize(500, 900);
    std::vector<CommandTarget*> route{view.get()};
    const struct {
        std::int32_t anchor, moving;
        bool zooms;
        std::int32_t first, last;
    } cases[] = {
        {20, 20, false, 1, 30},
        {20, 21, true, 20, 21},
        {21, 20, true, 20, 21},
        {30, 12, true, 12, 30}, // the moving row on the last row of the table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.anchor) + " to " + std::to_string(c.moving));
        // Each case starts again from 1 to 30 and reloads, so one case's zoom does not shift the
        // next case's rows.
        view->Settings().SetRangeFirstNum(1);
        view->Settings().SetRangeLastNum(30);
        view->ReloadData();
        view->RedrawNow(true);
        const int h = view->RowHeight();
        const auto rowCentre = [&](int number) { return QPoint(60, (number + 2) * h); };
        view->ForgetActivation();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, rowCentre(c.anchor));
        QMouseEvent move(QEvent::MouseMove, rowCentre(c.moving),
                         view->viewport()->mapToGlobal(rowCentre(c.moving)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, rowCentre(c.moving));
        // The anchor is the row pressed and the moving record is the row released on, in either
        // order.
        ASSERT_EQ(view->AnchorRecord().GetNumber(), c.anchor);
        ASSERT_EQ(view->MovingRecord().GetNumber(), c.moving);
        // 20 and 20 are the same row, so the command is disabled and OnCommand leaves 1 to 30.
        // Different rows zoom to them in order.
        EXPECT_EQ(QueryCommandState(route, ZoomInCommand).IsEnabled(), c.zooms);
        view->OnCommand(ZoomInCommand);
        EXPECT_EQ(view->Settings().GetRangeFirstNum(), c.first);
        EXPECT_EQ(view->Settings().GetRangeLastNum(), c.last);
    }
    // Zooming out from 12 to 30 widens by 18 / 4 = 4 on each side, giving 8 to 34, beyond the 30
    // stored measurements.
    view->OnCommand(ZoomOutCommand);
    EXPECT_EQ(view->Settings().GetRangeFirstNum(), 8);
    EXPECT_EQ(view->Settings().GetRangeLastNum(), 34);
}

TEST_F(NumericWindowTest, CursorIntervalFormMovesTheCursorsWithTheNewestAndKeepsThemOnABackRange) {
    const ScopedCursorIntervalForm form;
    AddNumbered(10);
    auto view = Window(10, {0});
    view->Settings().SetCursorFrom(3);
    view->Settings().SetCursorTo(5);
    // Under this form a window that ends at the newest follows it: the range ends at 11, and the
    // cursor start moves from 3 to 4.
    HandOver(11, 1.0f);
    view->RedrawNow(true);
    EXPECT_EQ(view->Settings().GetRangeLastNum(), 11);
    EXPECT_EQ(view->Settings().GetCursorFrom(), 4);
    EXPECT_EQ(view->LastNumber(), 11);

    // Measurement 13 after a missed 12: the table shows 11, so it reads 2 to 11 again and stays.
    GetNotificationHub().Detach(view.get());
    HandOver(12, 1.0f);
    GetNotificationHub().Attach(view.get());
    HandOver(13, 1.0f);
    EXPECT_EQ(view->LastNumber(), 0) << "read again, not yet drawn";
    view->RedrawNow(true);
    EXPECT_EQ(view->Settings().GetRangeFirstNum(), 2);
    EXPECT_EQ(view->Settings().GetRangeLastNum(), 11);
    // The cursors 4 to 6 stay as they were on the re-read range 2 to 11.
    EXPECT_EQ(view->Settings().GetCursorFrom(), 4);
    EXPECT_EQ(view->Settings().GetCursorTo(), 6);
    EXPECT_EQ(view->LastNumber(), 11);
}

TEST_F(NumericWindowTest, PrintsTheTableOverSeveralPages) {
    AddNumbered(150);
    auto view = Window(150, {0});
    // The PDF goes to the fixture's temporary folder.
    const QString path = QString::fromStdString((folder.Path() / "table.pdf").string());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ASSERT_TRUE(view->PrintTo(printer));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // Counting "/Type /Page" followed by a line break leaves out "/Type /Pages". The 150 rows must
    // fill at least two pages.
    EXPECT_GE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), 2);
}

TEST_F(NumericWindowTest, FocusMakesTheWindowTheCursorSource) {
    AddNumbered(3);
    auto view = Window(3, {0});
    view->setFocus();
    // Delivers the focus-in event that makes the view the cursor source.
    QApplication::processEvents();
    EXPECT_EQ(CursorSourceInstance().GetCursorSource(), &view->Definition());
    // Destroying the view gives up the cursor source.
    view.reset();
    EXPECT_FALSE(CursorSourceInstance().HasCursorSource());
}

// Table over 101 to 200, Ctrl+Page Up (52 to 151), then measurement 201: the table moves to
// 102 to 201 and holds every row of it, not 102 to 151 and 201.
TEST_F(NumericWindowTest, ANewMeasurementAfterTheRangeWasMovedBackShowsTheWholeRange) {
    AddNumbered(200);
    auto view = Window(200, {0});
    view->Settings().SetRangeFirstNum(101);
    // Reads the new range 101 to 200 before Ctrl+Page Up moves it back.
    view->ReloadData();
    view->RedrawNow(true);
    QTest::keyClick(view.get(), Qt::Key_PageUp, Qt::ControlModifier);
    view->RedrawNow(true);
    ASSERT_EQ(view->Settings().GetRangeLastNum(), 151);
    HandOver(201, 20.1f);
    view->RedrawNow(true);
    EXPECT_EQ(KeptNumbers(*view), Sequence(102, 201));
    EXPECT_EQ(view->LastNumber(), 201);
}

// Measurement 11 arrives while the connection is busy handing out records, 12 after it: the table
// holds every measurement up to 12.
TEST_F(NumericWindowTest, AMeasurementTakenWhileTheConnectionWasBusyIsNotLost) {
    AddNumbered(10);
    bool busy = false;
    WindowViewLinks links;
    // The view asks this callback whether the connection is busy. The flag is set only around
    // HandOver(11), so only measurement 11 arrives while busy.
    links.connectionBusy = [&busy] { return busy; };
    auto view = Window(10, {0}, true, links);
    view->Settings().SetRangeFirstNum(3);
    view->ReloadData();
    view->RedrawNow(true);
    busy = true;
    HandOver(11, 1.1f);
    busy = false;
    HandOver(12, 1.2f);
    view->RedrawNow(true);
    // The 8 rows of 3 to 10 keep their length, so after 11 and 12 the table holds 5 to 12, with 11
    // present.
    EXPECT_EQ(KeptNumbers(*view), Sequence(5, 12));
}

// The start of a sequence, a user event and an alarm stored with a new measurement are marked on
// its row as soon as it arrives, exactly as after the window read its range again.
TEST_F(NumericWindowTest, ALiveRowIsDrawnWithItsEventsAsAfterAReload) {
    AddNumbered(10);
    auto view = Window(10, {0});
    StartSequence();
    // A user event waiting in the store and an alarm passed with measurement 11 must both land on
    // row 11, along with the sequence start.
    GetMeasurementStore().SetPendingUserEvent(MeasEvent(EventUser, "door opened", 0.0f));
    HandOver(11, 2.0f, {MeasEvent(EventAlarm, "", 0.0f)});
    // None of this shows a message.
    ASSERT_TRUE(sink->shown.empty());
    view->RedrawNow(true);
    const QImage live = view->Surface().copy();
    const MeasRecord& last = view->Data().CachedRecord(view->Data().CachedRecords() - 1);
    ASSERT_EQ(last.GetNumber(), 11);
    EXPECT_TRUE(last.HasEvent(EventSequenceStarted));
    EXPECT_TRUE(last.HasEvent(EventUser));
    EXPECT_TRUE(last.HasEvent(EventAlarm));

    view->ReloadData();
    view->RedrawNow(true);
    // Comparing the whole picture checks that the live row is drawn pixel for pixel like the row
    // read again.
    EXPECT_TRUE(view->Surface() == live) << "the live row differs from the row read again";
}

// While measurements arrive the table shows the newest row, however long it is, and a drag under
// way keeps its rows and marks.
TEST_F(NumericWindowTest, TheTableFollowsTheNewestRowAndADragKeepsItsRows) {
    AddNumbered(60);
    CursorSourceInstance().SetCursorWindowOpen(true);
    auto view = Window(60, {0});
    const int h = view->RowHeight();
    // The 60 rows do not fit in 300 pixels, yet the view starts at the top.
    ASSERT_EQ(view->ScrollPosition().y(), 0);
    HandOver(61, 6.1f);
    view->RedrawNow(true);
    // After 61 arrives the view scrolls to the bottom, so 61 is the last full row.
    EXPECT_EQ(view->ScrollPosition().y(), view->TotalSize().height() - view->ClientSize().height());
    EXPECT_EQ(view->FindNearestRow(view->ClientSize().height() - h).GetNumber(), 61);

    // A drag from the row of 55 to that of 58; measurement 62 comes before the button is let go.
    const auto rowCentre = [&](int number) {
        // Extends the earlier row centre to a table whose first row and scroll position have
        // moved; with first row 1 and no scroll it gives (n + 2) * h.
        return QPoint(60, (number - view->FirstNumber() + 3) * h - view->ScrollPosition().y());
    };
    view->ForgetActivation();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, rowCentre(55));
    QMouseEvent move(QEvent::MouseMove, rowCentre(58), view->viewport()->mapToGlobal(rowCentre(58)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    // The scroll position before 62 arrives, which must not change while the button is down.
    const int scrolled = view->ScrollPosition().y();
    HandOver(62, 6.2f);
    view->RedrawNow(true);
    EXPECT_EQ(view->AnchorRecord().GetNumber(), 55);
    EXPECT_EQ(view->MovingRecord().GetNumber(), 58);
    EXPECT_EQ(view->ScrollPosition().y(), scrolled) << "the rows stay under the mouse";
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, rowCentre(58));
    EXPECT_EQ(view->Settings().GetCursorFrom(), 55);
    EXPECT_EQ(view->Settings().GetCursorTo(), 58);
    // No mark of the drag is left behind: a fresh drawing gives the same picture.
    const QImage afterDrag = view->Surface().copy();
    view->RedrawNow(true);
    EXPECT_TRUE(view->Surface() == afterDrag);
}

// The rows are as high as the program's screen font makes them, on the screen and after the
// font was changed (hint 10), not as Qt's default font would.
TEST_F(NumericWindowTest, TheTableTakesTheProgramsScreenFont) {
    AddNumbered(5);
    QFont font = QApplication::font();
    font.setPixelSize(30);
    WindowViewLinks links;
    // The callback returns the captured font by reference, so a later change to font is what the
    // view reads on the font hint.
    links.screenFont = [&font] { return font; };
    auto view = Window(5, {0}, true, links);
    const auto rowHeightOf = [&view](const QFont& f) {
        // Row height is the font's line height on the view's surface plus the cell margin.
        return QFontMetrics(f, &view->Surface()).height() + CNumView::CellMargin;
    };
    EXPECT_EQ(view->RowHeight(), rowHeightOf(font));
    // A 30-pixel font differs from the default font, so this proves the program's font is used.
    EXPECT_NE(view->RowHeight(), rowHeightOf(QApplication::font()));

    font.setPixelSize(14);
    // The font change hint makes the view measure its rows again.
    view->OnUpdate(nullptr, HintFontChanged, nullptr);
    view->RedrawNow(true);
    EXPECT_EQ(view->RowHeight(), rowHeightOf(font));
    EXPECT_TRUE(CopiedPicture(*view).contains(QStringLiteral("font-size=\"14\"")))
        << "the clipboard picture is drawn in the same font";
}

} // namespace
