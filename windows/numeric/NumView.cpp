/*
 * Shows a window's measurement range as a scrolling table. Each kept record is one row, with a
 * number or time column, one column per curve, event marks to the right of the table, and cursor
 * lines across it. ReloadData attaches the settings to data_, and the records are read lazily
 * through ReadAll. DrawTable caches rowHeight_, tableWidth_, firstNumber_ and lastNumber_, which
 * the mouse, cursor, zoom and printing code read afterwards. A left-button drag selects the rows
 * between anchor_ and moving_ with inverted marks drawn in partial paint modes; releasing the
 * button stores the cursors and analyses the data. New measurements arrive through the
 * notification hub and are appended or reread as the range form decides.
 */
#include "NumView.h"

#include "ClipboardPicture.h"
#include "CursorSource.h"
#include "DeviceContext.h"
#include "EventMarks.h"
#include "MeasurementStore.h"
#include "NotificationHub.h"
#include "PrintInfo.h"
#include "StandardCommands.h"
#include "TaskViews.h"
#include "UnitsDisplay.h"
#include "WindowLayoutStore.h"
#include "WindowProgramForm.h"
#include "WindowPropertySheets.h"
#include "WindowRangeForm.h"
#include "WindowValueForm.h"
#include "WindowViewForm.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <ctime>
#include <functional>

namespace {

// Colours 0xBBGGRR.
constexpr std::uint32_t UserMarkColor = 0xC00000;
constexpr std::uint32_t PressureMarkColor = 0x00C000;
constexpr std::uint32_t PurpleMarkColor = 0xC000FF;
constexpr std::uint32_t BlackMarkColor = 0x000000;
// These two are Qt colours given as RGB, unlike the packed mark colours above.
const QColor SequenceLineColor(128, 128, 128);
const QColor CursorLineColor(0, 0, 128);

// Zoom In, data analysis and mouse selection all depend on the Cursor Values window being open.
bool CursorWindowOpen() {
    return CursorSourceInstance().IsCursorWindowOpen();
}

// The height of a table of that many rows below its two heading rows.
int VisibleRowsHeight(int rowHeight, std::size_t records) {
    // The 5h/2 is the two heading rows plus the half row above the first record, matching the
    // first row's y of 2h + h/2 in DrawTable. For example, h 20 with 10 records gives 200 + 50 +
    // CellMargin/2.
    return rowHeight * static_cast<int>(records) + 5 * rowHeight / 2 + CNumView::CellMargin / 2;
}

} // namespace

CNumView::CNumView(WindowViewLinks links) : links_(std::move(links)) {
    // Curves are placed on no value axis because each curve becomes a table column.
    MakeColumnsOfCurves();
    // Without tracking, Qt sends mouseMoveEvent only while a button is held, which is what the
    // drag needs.
    setMouseTracking(false);
    autoScrollTimer_.setInterval(AutoScrollMs);
    connect(&autoScrollTimer_, &QTimer::timeout, this, [this] { OnAutoScrollTimer(); });
    AddCommands();
    const WindowProgramForm& form = GetWindowProgramForm();
    // The flag is kept so the destructor detaches only a view that was attached.
    followsHub_ = form.followsMeasurements;
    if (followsHub_) {
        GetNotificationHub().Attach(this);
    }

    const WindowLayoutStore& store = GetWindowLayoutStore();
    // Only a window made by command opens its property sheet; a restored window never does.
    propertiesPending_ = form.newWindowOpensSheet && !store.IsRestoring();
    if (store.IsRestoring()) {
        store.LoadWindowSettings(Settings());
        // Only the cursor numbers are restored: moving_ takes the from cursor and anchor_ takes
        // the to cursor.
        moving_.SetNumber(Settings().GetCursorFrom());
        anchor_.SetNumber(Settings().GetCursorTo());
        ReloadData();
    }
}

void CNumView::MakeColumnsOfCurves() {
    for (CurveEntry& curve : Settings().Curves()) {
        curve.SetAxis(CurveEntry::NotPlaced);
    }
}

void CNumView::SaveWindowSettings(WindowLayoutStore& store) const {
    store.StoreWindowSettings(definition_.Settings());
}

CNumView::~CNumView() {
    // The view stops being the cursor source and detaches from the hub only if it attached, and
    // then the task's views are told that the cursors changed.
    CursorSourceInstance().ReleaseCursorSource(&definition_);
    if (followsHub_) {
        GetNotificationHub().Detach(this);
    }
    UpdateTaskViews(HintCursorChanged);
}

void CNumView::AddCommands() {
    const WindowProgramForm& form = GetWindowProgramForm();
    const WindowCommandIds& ids = form.ids;
    EnablePrintCommands();
    AddCommand(ids.windowProperties, [this] { OnWindowProperties(); });
    AddCommand(StandardCommand::EditCopy, [this] { OnEditCopy(); });
    AddCommand(ids.zoomIn, [this] {
        const WindowRangeForm& range = GetWindowRangeForm();
        // lastNumber_ comes from the last paint and is 0 between a reload and the next paint.
        if (range.ZoomInActs(WindowKind::Numeric, anchor_, moving_, lastNumber_)) {
            range.ZoomIn(Settings(), anchor_, moving_);
            ReloadData();
            Invalidate(true);
        }
    });
    AddUpdateRule(ids.zoomIn, [this](CommandState& state) {
        // The command is enabled only while the Cursor Values window is open and the range form
        // allows it.
        state.Enable(CursorWindowOpen() &&
                     GetWindowRangeForm().ZoomInEnabled(WindowKind::Numeric, anchor_, moving_, lastNumber_));
    });
    AddCommand(ids.zoomOut, [this] {
        GetWindowRangeForm().ZoomOut(Settings());
        ReloadData();
        Invalidate(true);
    });
    AddCommand(ids.scrollFirst, [this] { RangeCommand(&WindowSettings::ScrollToFirst); });
    AddCommand(ids.scrollBack, [this] { RangeCommand(&WindowSettings::ScrollBackHalf); });
    AddCommand(ids.scrollForward, [this] { RangeCommand(&WindowSettings::ScrollForwardHalf); });
    AddCommand(ids.scrollLast, [this] { RangeCommand(&WindowSettings::ScrollToLast); });
    // Export is offered only when the program has both a command id and an export function.
    if (ids.exportMeasurements != 0 && form.exportWindow) {
        AddCommand(ids.exportMeasurements,
                   [this] { GetWindowProgramForm().exportWindow(Settings(), data_, this); });
    }
    // The program's own ids of the range commands and its own window commands.
    AliasCommands(GetWindowViewForm().CommandAliases());
    CommandTarget::AddCommands(GetWindowViewForm().ProgramCommands());
}

void CNumView::RangeCommand(void (WindowSettings::*operation)()) {
    (Settings().*operation)();
    ReloadData();
    Invalidate(true);
}

void CNumView::ReloadData() {
    follower_.RangeRead();
    // Both numbers stay 0 until the next DrawTable recomputes them from the kept records.
    firstNumber_ = 0;
    lastNumber_ = 0;
    data_.AttachSettings(Settings());
    if (CursorWindowOpen()) {
        // The statistics between the cursors are computed only while the Cursor Values window can
        // show them.
        Settings().AnalyseWindowData(data_);
        UpdateTaskViews(HintCursorChanged);
    }
}

void CNumView::OnInitialUpdate() {
    View::OnInitialUpdate();
    // A placeholder size, replaced by the table extent at the first full paint.
    SetScrollSizes(QSize(100, 100));
    ReloadData();
    if (ChildFrame* frame = GetParentFrame()) {
        frame->setWindowTitle(QString::fromStdString(definition_.GetCaption()));
    }
}

void CNumView::OnUpdate(View*, int hint, void*) {
    switch (hint) {
    case HintEventsChanged:
        // Closing the data makes the reload read the records again with their changed events.
        data_.CloseData();
        ReloadData();
        Invalidate(true);
        break;
    case HintFontChanged:
    case HintCursorWindowOpen:
        Invalidate(true);
        break;
    case HintBringWindowUp:
        if (ChildFrame* frame = GetParentFrame(); frame != nullptr && frame->isMaximized()) {
            frame->showNormal();
        }
        break;
    default:
        break;
    }
}

void CNumView::OnActivateView(bool activate) {
    if (activate) {
        // The activation time lets mousePressEvent ignore the click that activated the window.
        activationTime_ = std::time(nullptr);
    }
    View::OnActivateView(activate);
}

void CNumView::keyPressEvent(QKeyEvent* event) {
    const WindowCommandIds& ids = GetWindowProgramForm().ids;
    // With Ctrl, Home, PageUp, PageDown and End run the range commands; without a modifier, Home
    // and End only scroll the table to its top or bottom.
    const std::pair<int, int> rangeKeys[] = {{Qt::Key_Home, ids.scrollFirst},
                                             {Qt::Key_PageUp, ids.scrollBack},
                                             {Qt::Key_PageDown, ids.scrollForward},
                                             {Qt::Key_End, ids.scrollLast}};
    if (event->modifiers() == Qt::ControlModifier) {
        for (const auto& [key, command] : rangeKeys) {
            if (event->key() == key) {
                OnCommand(command);
                return;
            }
        }
    }
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(event->key() == Qt::Key_Home ? bar->minimum() : bar->maximum());
        return;
    }
    // The arrow keys step one row; max keeps the step at 1 or more before the first paint has set
    // rowHeight_.
    verticalScrollBar()->setSingleStep(std::max(1, rowHeight_));
    View::keyPressEvent(event);
}

void CNumView::OnSetFocus() {
    // Focus makes this window the one whose cursors the Cursor Values window reads.
    CursorSourceInstance().SetCursorSource(&definition_);
    UpdateTaskViews(HintCursorChanged);
}

void CNumView::Update(Subject*) {
    switch (GetNotificationHub().GetState()) {
    case NotifyNewData:
        TakeNewData();
        break;
    case NotifySequenceStopped:
        ReloadData();
        Invalidate(true);
        break;
    default:
        break;
    }
}

std::int32_t CNumView::LastShownNumber() {
    // The kept records are what the table shows, drawn or not yet: a table not painted since its
    // range was last read still follows. A table without rows shows no measurement, so it follows
    // the first one, as a graph without curves does.
    data_.ReadAll();
    return data_.LastKeptNumber();
}

void CNumView::TakeNewData() {
    // A table whose range the user moved back reads its unchanged range again, where the
    // program's form says so.
    if (!follower_.IsBehind() && !GetWindowRangeForm().FollowsNewest(
                                     LastShownNumber(), MeasurementStore::GetLastStored().GetNumber())) {
        ReloadData();
        Invalidate(true);
        return;
    }
    // The outcome decides the next step: Behind returns without a repaint, Appended re-analyses
    // only with the cursor window open, and ReadAgain reloads.
    switch (follower_.TakeNewest(definition_, data_, links_.ConnectionBusy())) {
    case NewestTaken::Behind:
        return;
    case NewestTaken::Appended:
        if (CursorWindowOpen()) {
            Settings().AnalyseWindowData(data_);
            UpdateTaskViews(HintCursorChanged);
        }
        break;
    case NewestTaken::ReadAgain:
        ReloadData();
        break;
    }
    if (dragging_) {
        // The drag keeps its two rows; its marks come back after the repaint, where the rows
        // are then.
        selectionAfterRepaint_ = true;
    } else {
        // Outside a drag, the selection records are reset to the cursor records that the analysis
        // took, and the table scrolls to the newest row.
        anchor_ = Settings().GetLeftCursorRecord();
        moving_ = Settings().GetRightCursorRecord();
        ShowNewestRow();
    }
    Invalidate(true);
}

void CNumView::ShowNewestRow() {
    data_.ReadAll();
    const int height = VisibleRowsHeight(rowHeight_, data_.CachedRecords());
    // The scroll size is set only when it has changed.
    if (height != TotalSize().height()) {
        SetScrollSizes(QSize(TotalSize().width(), height));
    }
    // The view is scrolled so the last row sits at the bottom: a height of 500 with a client
    // height of 300 gives y 200, and a table shorter than the client gives 0.
    ScrollToPosition(QPoint(ScrollPosition().x(), std::max(0, height - ClientSize().height())));
}

int CNumView::GetRowHeight(const DeviceContext& dc) const {
    // One row is the height of a line of capitals plus CellMargin.
    return dc.TextExtent(QStringLiteral("ABCDEFGHIJKLMNOPQERSTUVXYZ")).height() + CellMargin;
}

int CNumView::RowTop(int number) const {
    // The rows are the kept records in their order; their numbers need not follow on (a range of
    // times leaves out measurements stored at times outside it).
    std::size_t low = 0;
    // This is a lower-bound search for the index of the first kept record whose number is at or
    // above the given number, or the record count when there is none.
    std::size_t high = data_.CachedRecords();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (data_.CachedRecord(middle).GetNumber() < number) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // Row index i starts at 2h + h/2 + i·h: with h 20, index 3 gives 100 + 10 = 110.
    return rowHeight_ * (static_cast<int>(low) + 2) + rowHeight_ / 2;
}

void CNumView::OnDraw(DeviceContext& dc) {
    const DrawMode mode = drawMode_;
    // The mode is reset before drawing, so any later paint that Qt starts on its own draws the
    // full table.
    drawMode_ = FullTable;
    DrawTable(dc, mode);
}

void CNumView::PaintInMode(DrawMode mode) {
    drawMode_ = mode;
    // Paints at once in the chosen mode, and then restores FullTable for later paints.
    RedrawNow(false);
    drawMode_ = FullTable;
}

void CNumView::DrawTable(DeviceContext& dc, DrawMode mode) {
    // The partial modes draw or erase only the marks and return, so the table under the inverted
    // marks is left as it was.
    switch (mode) {
    case DrawCursors:
        DrawCursorLines(dc);
        return;
    case EraseCursors:
        EraseCursorLines(dc);
        return;
    case DrawSelection:
        DrawSelectionMarks(dc);
        return;
    case EraseSelection:
        EraseSelectionMarks(dc);
        return;
    default:
        break;
    }
    const bool printing = dc.IsPrinting();
    dc.SetBackgroundColor(Qt::white);
    // The row height is recomputed for this device's font, so printing changes rowHeight_ until
    // the screen repaints.
    rowHeight_ = GetRowHeight(dc);
    const int h = rowHeight_;
    if (printing) {
        // The page number sits above the page's band of rows. With printMargin_ 100 and a VertRes
        // of 1000, page 2 gives 100 + 800 − 50 − 100 = 750.
        int y = printPage_ == 1 ? 0 : printMargin_ + (dc.VertRes() - 2 * printMargin_) * (printPage_ - 1);
        y -= printMargin_ / 2;
        if (printPage_ > 1) {
            y -= printMargin_;
        }
        dc.DrawText(QStringLiteral("Page: %1").arg(printPage_),
                    QRect(QPoint(0, y - 200), QPoint(dc.HorzRes() - printMargin_, y + 200)),
                    Qt::AlignLeft | Qt::AlignVCenter);
    }

    WindowSettings& settings = Settings();
    // The first pass reads the range into the kept records.
    data_.ReadAll();
    const std::size_t records = data_.CachedRecords();
    if (records > 0) {
        // With no records, firstNumber_ keeps its earlier value.
        firstNumber_ = data_.CachedRecord(0).GetNumber();
    }
    // Only a complete on-screen paint limits itself to the rows in view; printing and the
    // clipboard draw every row.
    const bool visibleRows = data_.GetState() == WindowData::Complete && !printing && mode != Clipboard;
    const bool numberMode = settings.IsNumberMode();

    // The first column is as wide as a sample number heading or time text plus three margins.
    const int firstWidth =
        dc.TextExtent(numberMode ? QStringLiteral("Meas. No.") : QStringLiteral("88-88-88 88:88:88"))
            .width() +
        3 * CellMargin;
    // A printed page gets headings only when it starts at row 4 or earlier, which includes the
    // first page.
    const bool headings = !printing || pageFirstRow_ <= 4;
    if (headings) {
        dc.DrawText(numberMode ? QStringLiteral("Meas. No.") : QStringLiteral("Time"),
                    QRect(0, 0, firstWidth, h), Qt::AlignHCenter | Qt::AlignVCenter);
    }
    std::vector<int> rightEdges;
    int edge = firstWidth;
    const int zeroWidth = dc.TextExtent(QStringLiteral("0")).width();
    for (const CurveEntry& curve : settings.Curves()) {
        const QString heading = QString::fromStdString(curve.GetCurveLabel());
        // A column is 12 zero-widths wide, or the heading width plus one row height if that is
        // wider.
        int width = 12 * zeroWidth;
        width = std::max(width, dc.TextExtent(heading).width() + h);
        const int left = edge;
        edge += width;
        // The edges are cumulative: a first column of 80 with column widths 100 and 120 gives 180
        // and 300.
        rightEdges.push_back(edge);
        if (headings) {
            dc.DrawText(heading, QRect(QPoint(left, 0), QPoint(edge, h)), Qt::AlignRight | Qt::AlignVCenter);
            dc.DrawText(QStringLiteral("[%1]").arg(QString::fromStdString(curve.GetUnitText())),
                        QRect(QPoint(left, h), QPoint(edge, 2 * h)), Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    tableWidth_ = edge;
    if (headings) {
        dc.SelectPen(QPen(Qt::black));
        dc.MoveTo(QPoint(CellMargin, 2 * h));
        dc.LineTo(QPoint(CellMargin + tableWidth_, 2 * h));
    }

    int y = 2 * h + h / 2;
    if (records == 0) {
        dc.DrawText(QStringLiteral("(No data)"), QRect(0, y, firstWidth, h),
                    Qt::AlignLeft | Qt::AlignVCenter);
    }
    std::size_t row = 0;
    std::size_t endRow = records;
    if (visibleRows) {
        // The viewport origin's y is minus the scroll position. An origin of −300 with h 20 gives
        // row 11 at y 270, just above the top of the view at 300.
        const int firstVisible = std::max(0, -1 - (dc.ViewportOrigin().y() + 5 * h / 2) / h);
        row = std::min<std::size_t>(static_cast<std::size_t>(firstVisible), records);
        endRow =
            std::min<std::size_t>(records, row + static_cast<std::size_t>(ClientSize().height() / h + 2));
        y += h * firstVisible;
    }
    const WindowValueForm& form = GetWindowValueForm();
    const DisplayUnitSettings units = form.CurrentUnits();
    drawnRows_ = 0;
    for (; row < endRow; ++row, y += h) {
        const auto rowIndex = static_cast<int>(row);
        // y still advances for a skipped row, so printed rows keep their table positions and the
        // viewport origin set in OnPrepareDC brings the page's rows into view.
        if (printing && (rowIndex < pageFirstRow_ || rowIndex > pageLastRow_)) {
            continue;
        }
        // The record is copied because DrawEvents takes a non-const reference.
        MeasRecord record = data_.CachedRecord(row);
        ++drawnRows_;
        dc.DrawText(QString::fromStdString(numberMode ? record.GetNumberText() : record.GetTimeText()),
                    QRect(0, y, firstWidth, h), Qt::AlignHCenter | Qt::AlignVCenter);
        for (std::size_t i = 0; i < rightEdges.size(); ++i) {
            const CurveEntry& curve = settings.Curves()[i];
            // Each cell rectangle starts at x 0 and ends at the column's right edge, so right
            // alignment puts the value against that edge.
            dc.DrawText(QString::fromStdString(form.FormatCell(record.GetFilterValue(curve.GetFilter()),
                                                               curve.GetFilter(), curve.GetUnit(), units)),
                        QRect(QPoint(0, y), QPoint(rightEdges[i], y + h)), Qt::AlignRight | Qt::AlignVCenter);
        }
        DrawEvents(dc, record, y, rightEdges);
        // The event marks may change the background colour, so it is set back to white for the
        // next row.
        dc.SetBackgroundColor(Qt::white);
    }
    // firstNumber_ plus the record count minus 1: a first number of 51 with 100 records gives 150.
    // A negative count counts as 0.
    lastNumber_ = firstNumber_ + std::max(data_.GetRecordCount(), 0) - 1;
    GetWindowViewForm().DrawOverTable(firstNumber_, lastNumber_, h, tableWidth_, dc, dc.Font());

    // On screen the height follows the record count; otherwise it ends where the last drawn row
    // ended.
    const int height = visibleRows ? VisibleRowsHeight(h, records) : y + CellMargin / 2;
    // The extra 3h beside the table leaves room for the event marks.
    extent_ = QSize(3 * h + 2 * CellMargin + tableWidth_, height);
    // Scroll sizes, cursor lines and the restored selection belong only to a full paint on screen.
    if (!printing && mode == FullTable) {
        if (extent_ != TotalSize()) {
            SetScrollSizes(extent_);
        }
        if (CursorWindowOpen()) {
            DrawCursorLines(dc);
        }
        if (selectionAfterRepaint_ && dragging_) {
            // Clearing the flag first makes the marks invert afresh on the newly painted rows.
            selectionShown_ = false;
            DrawSelectionMarks(dc);
        }
        selectionAfterRepaint_ = false;
    }
    if (propertiesPending_ && !printing) {
        // A numeric window made by command asks for its settings once it has been drawn; the
        // sheet runs after the paint, never inside it.
        propertiesPending_ = false;
        // The queued call runs the sheet after this paint has returned.
        QMetaObject::invokeMethod(
            this, [this] { OnWindowProperties(); }, Qt::QueuedConnection);
    }
}

void CNumView::DrawEvents(DeviceContext& dc, MeasRecord& record, int y, const std::vector<int>& rightEdges) {
    const int h = rowHeight_;
    // The event letters line up to the right of the table, two thirds of a row height apart.
    const int step = 2 * h / 3;
    int x = tableWidth_ + step;
    const int markY = y + h / 2 - CellMargin / 2;
    const QFont& font = dc.Font();
    const auto letter = [&](const std::string& text, std::uint32_t color) {
        DrawRowEventMark(text, color, x, markY, dc, font);
        x += step;
    };
    // A column mark is drawn at every column showing that filter, and at none if no column shows
    // it.
    const auto atColumns = [&](int filter, const std::function<void(int edge)>& draw) {
        for (std::size_t i = 0; i < rightEdges.size(); ++i) {
            if (Settings().Curves()[i].GetFilter() == filter) {
                draw(rightEdges[i]);
            }
        }
    };
    // The grey line spans the table and has 3-pixel ticks at both ends.
    const auto sequenceLine = [&](int top, int tickTop) {
        dc.FillSolidRect(QRect(CellMargin, tickTop, 1, 3), SequenceLineColor);
        dc.FillSolidRect(QRect(CellMargin + tableWidth_ - 1, tickTop, 1, 3), SequenceLineColor);
        dc.FillSolidRect(QRect(CellMargin, top, tableWidth_, 1), SequenceLineColor);
    };
    const WindowProgramForm::EventShown& shown = GetWindowProgramForm().eventShown;
    for (const MeasEvent& event : record.Events()) {
        if (shown) {
            const int category = GetEventMarkStyle(event).category;
            // A category below 0 is always shown; any other category must pass the program's
            // eventShown test.
            if (category >= 0 && !shown(Settings(), category)) {
                continue;
            }
        }
        // The event value is read as the filter index for the column marks of types 2, 9 and 10.
        const int filter = static_cast<int>(event.GetEventValue());
        switch (event.GetEventType()) {
        case 0:
            letter("U", UserMarkColor);
            break;
        case 1:
            letter("N", PressureMarkColor);
            break;
        case 2:
            atColumns(filter, [&](int edge) { DrawLeftTriangle(dc, edge + 1, markY, AlarmMarkColor); });
            break;
        case 3:
            letter(std::string(1, event.GetMarkChar()), PurpleMarkColor);
            break;
        case 5: {
            // A type 5 event draws its line at the row's top; a type 6 event draws it at the row's
            // bottom, with the ticks reaching up.
            const int top = y - CellMargin / 2;
            sequenceLine(top, top);
            break;
        }
        case 6: {
            const int bottom = y + h - CellMargin / 2;
            sequenceLine(bottom, bottom - 2);
            break;
        }
        case 7:
            letter("P", PurpleMarkColor);
            break;
        case 8:
            letter("W", PurpleMarkColor);
            break;
        case 9:
        case 10: {
            const std::string text = event.GetEventType() == 9 ? "B" : "F";
            atColumns(filter,
                      [&](int edge) { DrawRowEventMark(text, BlackMarkColor, edge, markY, dc, font); });
            break;
        }
        default:
            break;
        }
    }
}

void CNumView::DrawCursorLines(DeviceContext& dc) {
    const WindowSettings& settings = Settings();
    // No cursor lines are drawn during a drag, when there is no from cursor, or when the from
    // cursor lies before the first kept row.
    if (dragging_ || settings.GetCursorFrom() <= 0 || settings.GetCursorFrom() < firstNumber_) {
        return;
    }
    // The top of the from row and the top of the row after the to row enclose the selected rows.
    // Both positions are kept for erasing.
    markY1_ = RowTop(settings.GetCursorFrom()) - 1;
    markY2_ = RowTop(settings.GetCursorTo() + 1) - 1;
    for (const int y : {markY1_, markY2_}) {
        dc.FillSolidRect(QRect(CellMargin, y - 3, 1, 7), CursorLineColor);
        dc.FillSolidRect(QRect(CellMargin + tableWidth_ - 1, y - 3, 1, 7), CursorLineColor);
        dc.FillSolidRect(QRect(CellMargin, y, tableWidth_, 1), CursorLineColor);
    }
}

void CNumView::EraseCursorLines(DeviceContext& dc) {
    // Erasing paints white at the positions stored by the last drawing.
    for (const int y : {markY1_, markY2_}) {
        dc.FillSolidRect(QRect(CellMargin, y - 3, 1, 7), Qt::white);
        dc.FillSolidRect(QRect(CellMargin + tableWidth_ - 1, y - 3, 1, 7), Qt::white);
        dc.FillSolidRect(QRect(CellMargin, y, tableWidth_, 1), Qt::white);
    }
}

void CNumView::InvertMark(DeviceContext& dc, int y) {
    // Inverting twice restores the pixels, so every draw must be paired with exactly one erase at
    // the same positions.
    dc.InvertRect(QRect(QPoint(CellMargin, y - 4), QPoint(CellMargin + 2, y + 4)));
    dc.InvertRect(
        QRect(QPoint(CellMargin + tableWidth_ - 1, y - 4), QPoint(CellMargin + tableWidth_ + 1, y + 4)));
    dc.InvertRect(QRect(QPoint(CellMargin + 1, y - 1), QPoint(CellMargin + tableWidth_, y + 1)));
}

void CNumView::DrawSelectionMarks(DeviceContext& dc) {
    // The drag can run in either direction, so the marks use the smaller and larger numbers.
    const int low = std::min(anchor_.GetNumber(), moving_.GetNumber());
    const int high = std::max(anchor_.GetNumber(), moving_.GetNumber());
    markY1_ = RowTop(low) - 1;
    markY2_ = RowTop(high + 1) - 1;
    InvertMark(dc, markY1_);
    InvertMark(dc, markY2_);
    selectionShown_ = true;
}

void CNumView::EraseSelectionMarks(DeviceContext& dc) {
    // This guard keeps a second erase from inverting the marks back into view.
    if (!selectionShown_) {
        return;
    }
    InvertMark(dc, markY1_);
    InvertMark(dc, markY2_);
    selectionShown_ = false;
}

MeasRecord CNumView::FindNearestRow(int y) {
    // The mouse's view y is turned into table coordinates by adding the scroll position.
    const int tableY = y + ScrollPosition().y();
    data_.ReadAll();
    const std::size_t records = data_.CachedRecords();
    if (records == 0) {
        return {};
    }
    // The centre of row index i is (i + 3)·h, half a row below its top.
    const auto centre = [&](std::size_t index) { return static_cast<long long>(index + 3) * rowHeight_; };
    // Centres grow with the rows: the nearest is the first at or below y, or the one before it.
    std::size_t low = 0;
    std::size_t high = records;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (centre(middle) < tableY) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // Below the last row's centre the last row is the nearest.
    if (low == records) {
        return data_.CachedRecord(records - 1);
    }
    // A tie goes to the later row. With h 20 and y 75, the centres are 60 and 80, so 15 > 5 gives
    // index 1.
    if (low > 0 && tableY - centre(low - 1) < centre(low) - tableY) {
        return data_.CachedRecord(low - 1);
    }
    return data_.CachedRecord(low);
}

void CNumView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        View::mousePressEvent(event);
        return;
    }
    const std::time_t now = std::time(nullptr);
    // A click within about a second of activation, or with the Cursor Values window closed, is
    // ignored.
    const bool accepted = now - activationTime_ > 1 && CursorWindowOpen();
    // Moving the activation time back makes the next click count, even one at the same second.
    activationTime_ -= 2;
    if (!accepted) {
        return;
    }
    dragging_ = true;
    selectionShown_ = false;
    const int y = event->position().toPoint().y();
    // Shift extends the selection from the existing anchor; a plain click starts a new one-row
    // selection.
    if (event->modifiers() & Qt::ShiftModifier) {
        moving_ = FindNearestRow(y);
    } else {
        anchor_ = FindNearestRow(y);
        moving_ = anchor_;
    }
    // The old cursor lines are erased, the table is repainted, and the selection marks are drawn
    // over it.
    PaintInMode(EraseCursors);
    PaintInMode(FullTable);
    PaintInMode(DrawSelection);
}

void CNumView::mouseMoveEvent(QMouseEvent* event) {
    DragTo(event->position().toPoint());
}

void CNumView::DragTo(QPoint position) {
    // The position is kept so the auto-scroll timer can repeat the drag from it.
    lastMouse_ = position;
    const bool wasScrolling = autoScroll_;
    // Each move clears auto-scroll; it is set again only while the pointer stays above or below
    // the client area.
    autoScroll_ = false;
    if (!dragging_) {
        return;
    }
    const int before = moving_.GetNumber();
    moving_ = FindNearestRow(position.y());
    const int clientHeight = ClientSize().height();
    // The marks are redrawn only when the nearest row changes or the pointer is outside the client
    // area vertically.
    if (moving_.GetNumber() != before || position.y() < 0 || position.y() > clientHeight) {
        PaintInMode(EraseSelection);
        const int scrollY = ScrollPosition().y();
        // Scrolls one row up or down per step while there is room to scroll.
        if (position.y() < 0 && scrollY > 0) {
            ScrollToPosition(QPoint(ScrollPosition().x(), std::max(0, scrollY - rowHeight_)));
            RedrawNow(true);
            autoScroll_ = true;
        } else if (position.y() > clientHeight && clientHeight + scrollY < TotalSize().height()) {
            ScrollToPosition(QPoint(ScrollPosition().x(), scrollY + rowHeight_));
            RedrawNow(true);
            autoScroll_ = true;
        }
        PaintInMode(DrawSelection);
    }
    if (autoScroll_ && !wasScrolling) {
        // The timer starts only when auto-scroll begins; OnAutoScrollTimer repeats DragTo and
        // stops the timer once the flag is cleared.
        autoScrollTimer_.start();
    }
}

void CNumView::OnAutoScrollTimer() {
    if (autoScroll_) {
        DragTo(lastMouse_);
    } else {
        autoScrollTimer_.stop();
    }
}

void CNumView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) {
        return;
    }
    dragging_ = false;
    autoScroll_ = false;
    autoScrollTimer_.stop();
    moving_ = FindNearestRow(event->position().toPoint().y());
    WindowSettings& settings = Settings();
    // The stored cursors are ordered whichever way the drag ran.
    settings.SetCursorFrom(std::min(anchor_.GetNumber(), moving_.GetNumber()));
    settings.SetCursorTo(std::max(anchor_.GetNumber(), moving_.GetNumber()));
    // The analysis here runs without checking for the Cursor Values window, since a press only
    // begins a drag while it is open.
    settings.AnalyseWindowData(data_);
    UpdateTaskViews(HintCursorChanged);
    PaintInMode(EraseSelection);
    PaintInMode(DrawCursors);
}

void CNumView::OnWindowProperties() {
    const int result = RunWindowPropertiesSheet(WindowKind::Numeric, Settings(), this, false, [this] {
        COWindowPropertiesNum sheet(Settings(), this);
        return sheet.DoModal();
    });
    if (result == DialogResult::Ok) {
        // After OK the old cursors are cleared, because the new settings may leave them outside
        // the range.
        Settings().ClearCursors();
        ReloadData();
        Invalidate(true);
    }
}

void CNumView::OnEditCopy() {
    // The whole table, not only the visible rows.
    CopyPictureToClipboard(extent_, ScreenLogPixelsY(), QStringLiteral("TarnPC Software"),
                           [this](DeviceContext& dc) {
                               dc.SelectFont(links_.ScreenFont());
                               DrawTable(dc, Clipboard);
                           });
}

void CNumView::OnPrepareDC(DeviceContext& dc, PrintInfo* info) {
    if (info == nullptr) {
        dc.SelectFont(links_.ScreenFont());
        View::OnPrepareDC(dc, info);
        return;
    }
    dc.SelectFont(printerFont_);
    const int h = GetRowHeight(dc);
    rowHeight_ = h;
    const int v = dc.VertRes();
    // The band is 80% of the page height, rounded down to whole rows: v 1000 with h 30 gives 780,
    // and the margin is max(110, 60) = 110.
    const int band = h * ((v * 80 / 100) / h);
    printMargin_ = std::max((v - band) / 2, 2 * h);
    const int rows = band / h;
    printPage_ = info->currentPage;
    // Each later page shifts the origin up by one band, since v − 2·margin equals the band.
    dc.SetViewportOrigin(QPoint(printMargin_, (2 * printMargin_ - v) * (printPage_ - 1) + printMargin_));
    data_.ReadAll();
    // With 100 records and h 30, (3000 + 75) / 780 + 1 gives 4 pages.
    info->maxPage = (static_cast<int>(data_.CachedRecords()) * h + 5 * h / 2) / band + 1;
    info->continuePrinting = info->currentPage <= info->maxPage;
    // Page 1 leaves three rows for the headings; later pages start three rows earlier. With 26
    // rows, page 1 holds rows 0–22 and page 2 holds rows 23–48.
    pageFirstRow_ = (printPage_ - 1) * rows - (printPage_ > 1 ? 3 : 0);
    pageLastRow_ = pageFirstRow_ + rows - 1 - (printPage_ == 1 ? 3 : 0);
}

void CNumView::OnBeginPrinting(DeviceContext& dc, PrintInfo&) {
    // The screen font is scaled to the printer's resolution for the whole print job.
    printerFont_ = PrinterFont(links_.ScreenFont(), dc.LogPixelsY());
}

void CNumView::OnPrint(DeviceContext& dc, PrintInfo&) {
    DrawTable(dc, FullTable);
}

void CNumView::OnEndPrinting(DeviceContext&, PrintInfo&) {
    // The repaint restores the screen row height and scroll state that the print pass changed.
    Invalidate(true);
}
