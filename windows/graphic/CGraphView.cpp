/*
 * A graph window view: it binds its axes, legends and plotter to its window settings, reads the
 * measurements of the settings' range, and paints in one of several modes chosen by RedrawMode.
 * The whole picture is legends, then axes, then the program form's overlay and the curves; the
 * other modes draw or erase the stored cursor marks, repaint just the columns of erased marks, or
 * invert the two drag bands. Mouse drags pick the nearest records and store them as the settings'
 * cursor range, and notifications either append the newest measurements or read the range again.
 */
#include "CGraphView.h"

#include "ChildFrame.h"
#include "ClipboardPicture.h"
#include "CursorSource.h"
#include "DeviceContext.h"
#include "DrawSurface.h"
#include "GraphLayout.h"
#include "MeasurementStore.h"
#include "NotificationHub.h"
#include "PrintInfo.h"
#include "StandardCommands.h"
#include "TaskViews.h"
#include "WindowLayoutStore.h"
#include "WindowProgramForm.h"
#include "WindowPropertySheets.h"
#include "WindowRangeForm.h"
#include "WindowViewForm.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The text whose height is the line height of a graph.
const std::string LineHeightText = "ABCDEFGHIJKLMNOPQERSTUVXYZ";
const std::string TimeLabelText = "88:88:88";
const QString CopyDescription = QStringLiteral("TarnPC Software");

constexpr int MinimumWidthLines = 25;
constexpr int ExtraHeightLines = 6;
constexpr int LegendGap = 6;
constexpr std::uint32_t PlotTopColor = 0xC0C0C0;
constexpr std::uint32_t MarkColor = 0x800000;
constexpr std::uint32_t EraseColor = 0xFFFFFF;
// Half width of the tick across the top of a cursor mark, in screen pixels scaled to the device;
// the plotter gets the same value for MarkColumns repaints.
constexpr int MarkTickHalf = 3;
constexpr int BandWidth = 3;
// Drag bands reach this far below the plot.
constexpr int BandOverhang = 20;
// x of a left band that lies outside the plot, when both cursors fall on one record.
constexpr int HiddenBandX = -500;
constexpr int PressMargin = 5;
// A press within ActivationGrace of activation is ignored; every press sets the activation time
// back by ActivationSetBack, so a second press right after is taken.
constexpr std::chrono::seconds ActivationGrace{1};
constexpr std::chrono::seconds ActivationSetBack{2};

} // namespace

// The settings are bound to axes and plotter before any draw; a window restored from a layout
// takes its stored settings and rebuilds both cursor records from their numbers before the first
// read.
CGraphView::CGraphView(WindowViewLinks links) : links_(std::move(links)) {
    WindowSettings& settings = Settings();
    leftAxis_.SetSide(ValueAxis::LeftSide);
    rightAxis_.SetSide(ValueAxis::RightSide);
    leftAxis_.SetSettings(&settings);
    rightAxis_.SetSettings(&settings);
    timeAxis_.SetSettings(&settings);
    plotter_.SetPlotContext(&settings, &data_, &settings.Curves());
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    EnablePrintCommands();
    AddGraphCommands();
    const WindowProgramForm& form = GetWindowProgramForm();
    followsHub_ = form.followsMeasurements;
    if (followsHub_) {
        GetNotificationHub().Attach(this);
    }
    if (form.eventShown) {
        plotter_.SetEventVisibility(form.eventShown);
    }

    const WindowLayoutStore& store = GetWindowLayoutStore();
    // Only a new window, not one rebuilt from a saved layout, opens its properties sheet, and only
    // after its first paint.
    propertiesPending_ = form.newWindowOpensSheet && !store.IsRestoring();
    if (store.IsRestoring()) {
        store.LoadWindowSettings(settings);
        movingRecord_.SetNumber(settings.GetCursorFrom());
        anchorRecord_.SetNumber(settings.GetCursorTo());
    }
    ReloadData();
}

CGraphView::~CGraphView() {
    CursorSourceInstance().ReleaseCursorSource(&definition_);
    // Detaches only when the constructor attached, as followsHub_ records.
    if (followsHub_) {
        GetNotificationHub().Detach(this);
    }
    UpdateTaskViews(HintCursorChanged);
}

void CGraphView::SaveWindowSettings(WindowLayoutStore& store) const {
    store.StoreWindowSettings(definition_.Settings());
}

void CGraphView::AddGraphCommands() {
    const WindowProgramForm& form = GetWindowProgramForm();
    const WindowCommandIds& ids = form.ids;
    AddCommand(ids.windowProperties, [this] { OnWindowProperties(); });
    AddCommand(ids.zoomIn, [this] { OnZoomIn(); });
    // Zoom in needs an open cursor window and the range form's approval for the two records and
    // the last plotted number.
    AddUpdateRule(ids.zoomIn, [this](CommandState& state) {
        state.Enable(CursorWindowOpen() &&
                     GetWindowRangeForm().ZoomInEnabled(WindowKind::Graphic, anchorRecord_, movingRecord_,
                                                        lastPlottedNumber_));
    });
    AddCommand(ids.zoomOut,
               [this] { ChangeRange([](WindowSettings& s) { GetWindowRangeForm().ZoomOut(s); }); });
    AddCommand(ids.leftAxisFromZero, [this] { ScaleAxis(0, true); });
    AddCommand(ids.leftAxisMinToMax, [this] { ScaleAxis(0, false); });
    AddCommand(ids.rightAxisFromZero, [this] { ScaleAxis(1, true); });
    AddCommand(ids.rightAxisMinToMax, [this] { ScaleAxis(1, false); });
    // The four axis-scaling commands are enabled only while that axis's auto-scale mode is 2.
    for (const auto& [id, axis] :
         {std::pair{ids.leftAxisFromZero, 0}, std::pair{ids.leftAxisMinToMax, 0},
          std::pair{ids.rightAxisFromZero, 1}, std::pair{ids.rightAxisMinToMax, 1}}) {
        AddUpdateRule(id, [this, axis = axis](CommandState& state) {
            state.Enable(Settings().GetAutoScaleMode(axis) == 2);
        });
    }
    AddCommand(ids.scrollFirst, [this] { ChangeRange([](WindowSettings& s) { s.ScrollToFirst(); }); });
    AddCommand(ids.scrollBack, [this] { ChangeRange([](WindowSettings& s) { s.ScrollBackHalf(); }); });
    AddCommand(ids.scrollForward, [this] { ChangeRange([](WindowSettings& s) { s.ScrollForwardHalf(); }); });
    AddCommand(ids.scrollLast, [this] { ChangeRange([](WindowSettings& s) { s.ScrollToLast(); }); });
    AddCommand(StandardCommand::EditCopy, [this] { OnEditCopy(); });
    // Export is offered only when the program both gives it an id and supplies a handler.
    if (ids.exportMeasurements != 0 && form.exportWindow) {
        AddCommand(ids.exportMeasurements,
                   [this] { GetWindowProgramForm().exportWindow(Settings(), data_, this); });
    }
    // The program's own ids of the range commands and its own window commands.
    AliasCommands(GetWindowViewForm().CommandAliases());
    AddCommands(GetWindowViewForm().ProgramCommands());
}

bool CGraphView::CursorWindowOpen() const {
    return CursorSourceInstance().IsCursorWindowOpen();
}

// Reads the range, then binds and analyses the data, in that order; the task views hear of it only
// when a cursor window is open.
void CGraphView::ReloadData() {
    follower_.RangeRead();
    data_.AttachSettings(Settings());
    Settings().AnalyseWindowData(data_);
    if (CursorWindowOpen()) {
        UpdateTaskViews(HintCursorChanged);
    }
}

void CGraphView::LayoutChanged() {
    // The next draw measures line height, legend rows and label sizes again.
    layoutDirty_ = true;
    Invalidate(true);
}

void CGraphView::OnWindowProperties(bool newWindow) {
    const int result = RunWindowPropertiesSheet(WindowKind::Graphic, Settings(), this, newWindow, [this] {
        CGraphWindowSheet sheet(Settings(), this);
        return sheet.DoModal();
    });
    // After OK the cursors and both drag records are cleared before the data is read again; the
    // layout is redone after cancel as well.
    if (result == DialogResult::Ok) {
        Settings().ClearCursors();
        anchorRecord_ = MeasRecord();
        movingRecord_ = MeasRecord();
        ReloadData();
    }
    LayoutChanged();
}

void CGraphView::OnZoomIn() {
    const WindowRangeForm& form = GetWindowRangeForm();
    if (!form.ZoomInActs(WindowKind::Graphic, anchorRecord_, movingRecord_, lastPlottedNumber_)) {
        return;
    }
    ChangeRange([this, &form](WindowSettings& s) { form.ZoomIn(s, anchorRecord_, movingRecord_); });
}

void CGraphView::ChangeRange(const std::function<void(WindowSettings&)>& change) {
    change(Settings());
    ReloadData();
    Invalidate(true);
}

void CGraphView::ScaleAxis(int axis, bool fromZero) {
    WindowSettings& settings = Settings();
    settings.SetAutoScaleMin(axis, fromZero ? 0.0f : settings.GetDataMin(axis));
    settings.SetAutoScaleMax(axis, settings.GetDataMax(axis));
    Invalidate(true);
}

void CGraphView::OnInitialUpdate() {
    View::OnInitialUpdate();
    SetScrollSizes(QSize(100, 100));
    if (ChildFrame* frame = GetParentFrame()) {
        frame->setWindowTitle(QString::fromStdString(definition_.GetCaption()));
    }
}

// Never smaller than 25 line heights across and the legend rows plus 6 lines down; e.g. line
// height 16 and 3 legend rows on a 300 × 100 client give 400 × 144.
QSize CGraphView::ScrollSizeFor(QSize area) const {
    return {std::max(area.width(), MinimumWidthLines * lineHeight_),
            std::max(area.height(), (legendRows_ + ExtraHeightLines) * lineHeight_)};
}

QSize CGraphView::SmallestClientSize() const {
    // Until a draw has counted the legend rows and measured a line height, the base view's
    // smallest size applies.
    if (legendRows_ < 0 || lineHeight_ <= 0) {
        return View::SmallestClientSize();
    }
    return ScrollSizeFor(QSize());
}

void CGraphView::UpdateScrollSizes() {
    if (legendRows_ >= 0) {
        SetScrollSizes(ScrollSizeFor(ClientSize()));
    }
}

void CGraphView::resizeEvent(QResizeEvent* event) {
    UpdateScrollSizes();
    View::resizeEvent(event);
}

void CGraphView::OnSetFocus() {
    CursorSourceInstance().SetCursorSource(&definition_);
    UpdateTaskViews(HintCursorChanged);
}

void CGraphView::OnActivateView(bool activate) {
    if (activate) {
        // Start of the grace period during which presses in the plot are ignored.
        activationTime_ = std::chrono::steady_clock::now();
    }
    View::OnActivateView(activate);
}

bool CGraphView::ActivationSettled() const {
    return std::chrono::steady_clock::now() - activationTime_ > ActivationGrace;
}

void CGraphView::OnUpdate(View*, int hint, void*) {
    switch (hint) {
    // Changed events close and read the data again; a cursor window opening or a font change only
    // redo the layout, the font also the scroll sizes.
    case HintEventsChanged:
        data_.CloseData();
        ReloadData();
        LayoutChanged();
        break;
    case HintCursorWindowOpen:
        LayoutChanged();
        break;
    case HintFontChanged:
        LayoutChanged();
        UpdateScrollSizes();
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

void CGraphView::Update(Subject* subject) {
    const auto* hub = dynamic_cast<NotificationHub*>(subject);
    if (hub == nullptr) {
        return;
    }
    switch (hub->GetState()) {
    case NotifyNewData:
        TakeNewData();
        break;
    case NotifySequenceStopped:
        ReloadData();
        LayoutChanged();
        break;
    default:
        break;
    }
}

std::int32_t CGraphView::LastShownNumber() const {
    // The kept records are what the next picture shows, drawn or not yet: a window that has not
    // been repainted since its last measurement still follows.
    if (data_.GetState() == WindowData::Complete && data_.CachedRecords() > 0) {
        return std::max(lastPlottedNumber_, data_.LastKeptNumber());
    }
    return lastPlottedNumber_;
}

void CGraphView::TakeNewData() {
    // A window whose range the user moved back stays as it is, not even redrawn, where the
    // program's form says so; only measurements stored late, which may lie in its range, are read.
    if (!follower_.IsBehind() && !GetWindowRangeForm().FollowsNewest(
                                     LastShownNumber(), MeasurementStore::GetLastStored().GetNumber())) {
        if (follower_.StoredLateSinceRead()) {
            ReloadData();
            LayoutChanged();
        }
        return;
    }
    WindowSettings& settings = Settings();
    // Behind leaves everything as it was; Appended analyses just the new data; ReadAgain reads the
    // whole range again. After either of the last two the stored cursors are taken and the view
    // repaints.
    switch (follower_.TakeNewest(definition_, data_, links_.ConnectionBusy())) {
    case NewestTaken::Behind:
        return;
    case NewestTaken::Appended:
        settings.AnalyseWindowData(data_);
        if (CursorWindowOpen()) {
            UpdateTaskViews(HintCursorChanged);
        }
        break;
    case NewestTaken::ReadAgain:
        ReloadData();
        break;
    }
    // A drag under way keeps its two records; the bands come back after the repaint.
    if (!dragging_) {
        anchorRecord_ = settings.GetLeftCursorRecord();
        movingRecord_ = settings.GetRightCursorRecord();
    }
    LayoutChanged();
}

// The mode lasts for one OnDraw only, which puts WholeGraph back, so every other repaint draws the
// whole picture.
void CGraphView::RedrawMode(int mode) {
    drawMode_ = mode;
    RedrawNow(false);
}

void CGraphView::OnDraw(DeviceContext& dc) {
    drawing_ = true;
    const int mode = drawMode_;
    drawMode_ = WholeGraph;
    DrawGraph(dc, mode);
    // Stored marks go on top of a whole picture only while a cursor window is open, a range has
    // been picked and no drag runs; during a drag the whole repaint has wiped the old bands, so
    // xorShown_ is cleared before they are inverted again.
    if (mode == WholeGraph && CursorWindowOpen() && anchorRecord_.HasNumber() && !dragging_) {
        DrawGraph(dc, StoredMarks);
    }
    if (mode == WholeGraph && dragging_) {
        xorShown_ = false;
        DrawGraph(dc, DragBands);
    }
    drawing_ = false;
}

void CGraphView::DrawGraph(DeviceContext& dc, int mode) {
    // The mark and band modes draw straight onto what is on screen and skip the layout below.
    switch (mode) {
    case StoredMarks:
        DrawStoredCursorMarks(dc, MarkColor);
        return;
    case EraseStoredMarks:
        DrawStoredCursorMarks(dc, EraseColor);
        return;
    case DragBands:
        DrawDragCursor(dc);
        return;
    case EraseDragBands:
        EraseDragCursor(dc);
        return;
    case MarkColumns:
        // Only where marks were erased: the rest of the picture is still there, and the curves
        // along the plot's top would lose to the top line drawn again over them.
        if (erasedMarks_.isEmpty()) {
            return;
        }
        dc.LimitDrawing(erasedMarks_);
        break;
    default:
        break;
    }
    if (dc.IsPrinting()) {
        dc.SelectFont(printerFont_);
        // The print layout used printer sizes, so the next screen draw measures again.
        layoutDirty_ = true;
    } else {
        dc.SelectFont(links_.ScreenFont());
    }
    DrawSurface surface(dc);
    lineHeight_ = std::max(1, surface.TextExtent(LineHeightText).height());
    const WindowSettings& settings = Settings();
    // Gaps are set on every draw, screen or printer, as Scaled depends on the device.
    for (GraphAxis* axis : std::initializer_list<GraphAxis*>{&leftAxis_, &rightAxis_, &timeAxis_}) {
        axis->SetGaps(surface.Scaled(GraphAxis::ScreenLabelGap), surface.Scaled(GraphAxis::ScreenAxisGap));
    }
    if (layoutDirty_) {
        leftLegend_.SetLineHeight(lineHeight_);
        rightLegend_.SetLineHeight(lineHeight_);
        leftAxis_.SetLabelSize(lineHeight_);
        rightAxis_.SetLabelSize(lineHeight_);
        // The widest label sets the time axis's label size: the range end's digits in number mode,
        // e.g. 12345, else a time text, each widened by a fifth.
        const std::string widest =
            settings.IsNumberMode() ? std::to_string(settings.GetRangeEnd()) : TimeLabelText;
        timeAxis_.SetLabelSize(static_cast<int>(1.2 * surface.TextExtent(widest).width()));
        layoutDirty_ = false;
    }
    QSize area = ClientSize();
    if (dc.IsPrinting()) {
        // The page less a tenth of the graph's width and height on each side: four fifths of the
        // page's width and height, starting 8 % in from its left and top edges.
        area = QSize(dc.HorzRes() * 8 / 10, dc.VertRes() * 8 / 10);
        dc.SetViewportOrigin(QPoint(area.width() / 10, area.height() / 10));
    }
    const auto leftCurves = std::count_if(settings.Curves().begin(), settings.Curves().end(),
                                          [](const CurveEntry& curve) { return curve.GetAxis() == 0; });
    const auto rightCurves = static_cast<long>(settings.Curves().size()) - leftCurves;
    // The legend is as many rows as the fuller side; e.g. 3 curves on the left axis and 1 on the
    // right give 3 rows.
    legendRows_ = static_cast<int>(std::max<long>(leftCurves, rightCurves));
    QSize size = ScrollSizeFor(area);
    LayoutLegends(surface, size);
    DrawAxesAndCurves(surface, size, mode);
    if (mode == MarkColumns) {
        dc.LiftDrawingLimit();
        erasedMarks_ = QRegion();
    }

    // Only the first screen draw checks whether the plot came out larger than the client area and,
    // if so, sets the scroll sizes and repaints.
    if (firstDraw_ && !dc.IsPrinting()) {
        firstDraw_ = false;
        if (plotRect_.width() > area.width() || plotRect_.height() > area.height()) {
            UpdateScrollSizes();
            Invalidate(true);
        }
    }
    if (propertiesPending_ && !dc.IsPrinting() && !GetWindowLayoutStore().IsRestoring()) {
        // A new window asks for its settings once it has been drawn; the sheet runs after the
        // paint, never inside it.
        propertiesPending_ = false;
        QMetaObject::invokeMethod(
            this, [this] { OnWindowProperties(true); }, Qt::QueuedConnection);
    }
}

void CGraphView::LayoutLegends(DrawSurface& surface, QSize& size) {
    int leftRow = 0;
    int rightRow = 0;
    for (const CurveEntry& curve : Settings().Curves()) {
        if (curve.GetAxis() == 0) {
            leftLegend_.SetEntry(leftRow++, &curve);
            leftLegend_.DrawLeftEntry(surface, size);
        } else {
            rightLegend_.SetEntry(rightRow++, &curve);
            rightLegend_.DrawRightEntry(surface, size);
        }
    }
    // The legends take half a line, their rows and a gap; e.g. line height 16, 3 rows and a gap
    // that scales to 6 give 8 + 48 + 6 = 62 pixels, which the origin moves past.
    const int taken = lineHeight_ / 2 + legendRows_ * lineHeight_ + surface.Scaled(LegendGap);
    surface.MoveOrigin(0, taken);
    size.setHeight(size.height() - taken);
}

void CGraphView::DrawAxesAndCurves(DrawSurface& surface, QSize size, int mode) {
    // After the axes the surface origin is the plot's top left and plot is its size.
    const QSize plot = DrawGraphAxes(surface, size, timeAxis_, leftAxis_, rightAxis_);
    const int x = surface.OriginX();
    const int y = surface.OriginY();
    surface.Fill(1, 0, plot.width() - 1, surface.Scaled(1), PlotTopColor);
    GetWindowViewForm().DrawOverGraph(plot.width(), plot.height(), Settings(), surface);
    DeviceContext& dc = surface.Dc();
    // Curves are clipped to the plot, from one pixel right of the left axis line and three pixels
    // above the top.
    dc.IntersectClip(RectFromEdges(x + 1, y - 3, x + plot.width(), y + plot.height()));
    // Reset before each DrawCurves call that passes it; zoom-in checks and LastShownNumber read it
    // afterwards.
    lastPlottedNumber_ = 0;
    plotter_.SetPlotContext(&Settings(), &data_, &Settings().Curves());
    const bool marksOnly = mode == MarkColumns;
    // In MarkColumns mode the plotter gets the two erased marks' x positions and the tick half
    // width; otherwise -1 for both.
    plotter_.DrawCurves(surface, plot, lastPlottedNumber_, marksOnly ? markX1_ : -1, marksOnly ? markX2_ : -1,
                        surface.Scaled(MarkTickHalf));
    dc.ResetClip();
    // Kept in device coordinates for cursor marks, drag bands and hit tests between paints.
    plotRect_ = QRect(QPoint(x, y), plot);
}

int CGraphView::RecordX(const MeasRecord& record) const {
    return plotter_.RecordX(record, plotRect_.width());
}

QRegion CGraphView::DrawCursorMark(DeviceContext& dc, int x, std::uint32_t color) const {
    // A cursor outside the range would mark (or erase) the axes and their labels beside the plot.
    if (x < 0 || x > plotRect_.width()) {
        return {};
    }
    const QColor colour = ColorFromValue(color);
    const int left = plotRect_.left() + x;
    const int pixel = ScaledToDevice(dc, 1);
    const int tickHalf = ScaledToDevice(dc, MarkTickHalf);
    // A mark is a one-pixel line down the plot's height and a tick across its top, centred on the
    // line; e.g. tick half 3 at one pixel per unit gives a tick 7 pixels wide.
    const QRect line(left, plotRect_.top(), pixel, plotRect_.height());
    const QRect tick(left - tickHalf, plotRect_.top(), 2 * tickHalf + pixel, pixel);
    dc.FillSolidRect(line, colour);
    dc.FillSolidRect(tick, colour);
    // The covered region lets a later MarkColumns repaint redraw exactly these pixels.
    return QRegion(line).united(tick);
}

void CGraphView::DrawStoredCursorMarks(DeviceContext& dc, std::uint32_t color) {
    const WindowSettings& settings = Settings();
    // Positions are computed only when marks are drawn; erasing reuses them, so it hits the pixels
    // drawn last even after the cursors have changed.
    if (color == MarkColor) {
        markX1_ = RecordX(settings.GetLeftCursorRecord());
        markX2_ = RecordX(settings.GetRightCursorRecord());
    }
    if (settings.GetCursorFrom() > 0) {
        const QRegion drawn = DrawCursorMark(dc, markX1_, color).united(DrawCursorMark(dc, markX2_, color));
        if (color == EraseColor) {
            erasedMarks_ += drawn;
        }
    }
}

// Inverting twice restores the pixels, so the same rectangle both shows and hides the bands: two
// strips BandWidth wide at its edges, clipped to the plot.
void CGraphView::InvertDragBands(DeviceContext& dc, const QRect& rect) {
    dc.IntersectClip(plotRect_);
    dc.InvertRect(QRect(rect.left(), rect.top(), BandWidth, rect.height()));
    dc.InvertRect(QRect(rect.right() + 1 - BandWidth, rect.top(), BandWidth, rect.height()));
    dc.ResetClip();
}

void CGraphView::DrawDragCursor(DeviceContext& dc) {
    int left = RecordX(anchorRecord_);
    int right = RecordX(movingRecord_);
    if (left == right) {
        left = HiddenBandX;
    }
    if (left > right) {
        std::swap(left, right);
    }
    // The rectangle runs from one pixel left of the left record to past the right one; e.g. x 40
    // and 100 give edges at 39 and 102 from the plot's left.
    right += 1;
    xorRect_ = RectFromEdges(plotRect_.left() + left - 1, plotRect_.top(), plotRect_.left() + right + 1,
                             plotRect_.top() + plotRect_.height() + BandOverhang);
    InvertDragBands(dc, xorRect_);
    xorShown_ = true;
}

void CGraphView::EraseDragCursor(DeviceContext& dc) {
    // Inverts only when bands are shown, since a second inversion would draw them instead.
    if (xorShown_) {
        InvertDragBands(dc, xorRect_);
    }
    xorShown_ = false;
}

MeasRecord CGraphView::FindNearestRecord(int x) const {
    const std::size_t count = data_.CachedRecords();
    if (count == 0) {
        return {};
    }
    if (!plotter_.XNeverFalls()) {
        // Times that go back: the nearest of all, of records at equal distance the last one.
        std::size_t nearest = 0;
        long long best = -1;
        for (std::size_t i = 0; i < count; ++i) {
            const long long distance = std::llabs(static_cast<long long>(RecordX(data_.CachedRecord(i))) - x);
            if (best < 0 || distance <= best) {
                best = distance;
                nearest = i;
            }
        }
        return data_.CachedRecord(nearest);
    }
    if (x < 0) {
        return data_.CachedRecord(0);
    }
    // The x of the records never falls as their numbers rise: the nearest record is found by
    // halving, and of records at equal distance the last one wins.
    const auto firstBeyond = [this, count](int limit) {
        std::size_t low = 0;
        std::size_t high = count;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (RecordX(data_.CachedRecord(middle)) <= limit) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    };
    const std::size_t after = firstBeyond(x);
    if (after == count) {
        return data_.CachedRecord(count - 1);
    }
    const int afterX = RecordX(data_.CachedRecord(after));
    if (after == 0 || afterX - x <= x - RecordX(data_.CachedRecord(after - 1))) {
        // The record after x is nearer or as near, so the last record at its x is taken; e.g. xs
        // 10, 20, 20, 30 and x 16 give the second record at 20.
        return data_.CachedRecord(firstBeyond(afterX) - 1);
    }
    return data_.CachedRecord(after - 1);
}

QPoint CGraphView::DrawingPoint(const QPoint& viewportPoint) const {
    // Mouse points are in the viewport; plot positions include the scroll offset.
    return viewportPoint + ScrollPosition();
}

void CGraphView::mousePressEvent(QMouseEvent* event) {
    View::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || drawing_ || !CursorWindowOpen()) {
        return;
    }
    const QPoint point = DrawingPoint(event->position().toPoint());
    // A press counts only after the activation grace and within 5 pixels around the plot.
    const bool accepted =
        ActivationSettled() &&
        plotRect_.adjusted(-PressMargin, -PressMargin, PressMargin, PressMargin).contains(point);
    // Every press moves the activation time back, so a press ignored right after activation is
    // followed by one that is taken.
    activationTime_ -= ActivationSetBack;
    if (!accepted) {
        return;
    }
    dragging_ = true;
    xorShown_ = false;
    viewport()->grabMouse();
    const MeasRecord nearest = FindNearestRecord(point.x() - plotRect_.left());
    // Shift extends the range from the kept anchor; a plain press starts a new range at the
    // nearest record.
    if ((event->modifiers() & Qt::ShiftModifier) != 0) {
        movingRecord_ = nearest;
    } else {
        anchorRecord_ = nearest;
        movingRecord_ = nearest;
    }
    // Old marks are erased, the columns under them repainted, then the bands drawn, each as its
    // own immediate repaint.
    RedrawMode(EraseStoredMarks);
    RedrawMode(MarkColumns);
    RedrawMode(DragBands);
}

void CGraphView::mouseMoveEvent(QMouseEvent* event) {
    View::mouseMoveEvent(event);
    if (!dragging_) {
        return;
    }
    const MeasRecord nearest =
        FindNearestRecord(DrawingPoint(event->position().toPoint()).x() - plotRect_.left());
    // Bands are redrawn only when the nearest record changes.
    if (nearest.GetNumber() != movingRecord_.GetNumber()) {
        movingRecord_ = nearest;
        RedrawMode(EraseDragBands);
        RedrawMode(DragBands);
    }
}

void CGraphView::mouseReleaseEvent(QMouseEvent* event) {
    View::mouseReleaseEvent(event);
    // The grab is released even when no drag was under way.
    viewport()->releaseMouse();
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    movingRecord_ = FindNearestRecord(DrawingPoint(event->position().toPoint()).x() - plotRect_.left());
    WindowSettings& settings = Settings();
    // The range is stored smaller number first, whichever way the drag went.
    settings.SetCursorFrom(std::min(anchorRecord_.GetNumber(), movingRecord_.GetNumber()));
    settings.SetCursorTo(std::max(anchorRecord_.GetNumber(), movingRecord_.GetNumber()));
    settings.AnalyseWindowData(data_);
    UpdateTaskViews(HintCursorChanged);
    // The bands are erased while xorShown_ still describes them, before the marks are drawn.
    RedrawMode(EraseDragBands);
    RedrawMode(StoredMarks);
}

void CGraphView::keyPressEvent(QKeyEvent* event) {
    const WindowCommandIds& ids = GetWindowProgramForm().ids;
    const std::pair<int, int> keyCommands[] = {{Qt::Key_Home, ids.scrollFirst},
                                               {Qt::Key_PageUp, ids.scrollBack},
                                               {Qt::Key_PageDown, ids.scrollForward},
                                               {Qt::Key_End, ids.scrollLast}};
    for (const auto& [key, command] : keyCommands) {
        // Only unmodified Home, Page Up, Page Down and End map to the scroll commands; everything
        // else goes to the base view.
        if (event->key() == key && event->modifiers() == Qt::NoModifier) {
            OnCommand(command);
            return;
        }
    }
    View::keyPressEvent(event);
}

bool CGraphView::OnPreparePrinting(PrintInfo& info) {
    // The graph always prints on one page.
    info.minPage = 1;
    info.maxPage = 1;
    return true;
}

void CGraphView::OnBeginPrinting(DeviceContext& dc, PrintInfo&) {
    // The printer font is built once per print job from the screen font and the printer's
    // LOGPIXELSY.
    printerFont_ = PrinterFont(links_.ScreenFont(), dc.LogPixelsY());
}

void CGraphView::OnEndPrinting(DeviceContext&, PrintInfo&) {
    printerFont_ = QFont();
    // Cleared after printing, and the layout redone for the screen.
    LayoutChanged();
}

void CGraphView::OnEditCopy() {
    // The copy is drawn at the full scroll size, not just the visible part, as a whole graph.
    const QSize size = ScrollSizeFor(ClientSize());
    drawMode_ = WholeGraph;
    CopyPictureToClipboard(size, ScreenLogPixelsY(), CopyDescription,
                           [this](DeviceContext& dc) { OnDraw(dc); });
}
