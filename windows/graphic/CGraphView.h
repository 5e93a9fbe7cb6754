#pragma once

#include "CurvePlotter.h"
#include "Legend.h"
#include "MeasRecord.h"
#include "NewestRecord.h"
#include "StoredWindow.h"
#include "Subject.h"
#include "TimeAxis.h"
#include "ValueAxis.h"
#include "View.h"
#include "WindowData.h"
#include "WindowDefinition.h"
#include "WindowViewLinks.h"

#include <QFont>
#include <QRect>
#include <QRegion>
#include <chrono>
#include <cstdint>
#include <functional>

// The graphic window's view: the measurements of the open task as curves over measurement
// number or time, with a legend above and a value axis on each side, following the newest
// measurement while a sequence runs. With the cursor-values window open, two cursors are set by
// pressing and dragging in the plot (Shift moves only the second one).
//
// Each drawing is one of the one-shot modes below, consumed by the next drawing: the whole graph,
// the stored cursor marks drawn or erased, the inverted drag bands drawn or taken away, or the
// whole graph with only the curve columns under erased marks.
class CGraphView : public View, public StoredWindow, public Observer {
public:
    enum DrawMode {
        WholeGraph = 0,
        StoredMarks = 1,
        EraseStoredMarks = 2,
        DragBands = 3,
        EraseDragBands = 4,
        MarkColumns = 5,
    };

    // Commands without a menu entry: they scroll the window's range (Home, Page Up, Page Down,
    // End). These are the online program's ids (WindowProgramForm gives the running program's).
    static constexpr int ScrollFirst = 187;
    static constexpr int ScrollBack = 188;
    static constexpr int ScrollForward = 189;
    static constexpr int ScrollLast = 190;

    // Throws COException "Unable to open window" when every graphic window number is in use.
    explicit CGraphView(WindowViewLinks links = {});
    ~CGraphView() override;

    WindowDefinition& Definition() { return definition_; }
    WindowSettings& Settings() { return definition_.Settings(); }
    const WindowData& Data() const { return data_; }

    StoredWindow::Type StoredWindowType() const override { return StoredWindow::Graphic; }
    void SaveWindowSettings(WindowLayoutStore& store) const override;

    void OnInitialUpdate() override;
    void OnUpdate(View* sender, int hint, void* object) override;
    void OnActivateView(bool activate) override;
    void Update(Subject* subject) override;
    // The size in which the axes, the legends and the plot fit without scrolling, once the graph
    // was laid out.
    QSize SmallestClientSize() const override;

    // Reads the window's range again and analyses it.
    void ReloadData();
    // Draws the drawing mode into the device context.
    void DrawGraph(DeviceContext& dc, int mode);
    // The kept record nearest to x (relative to the plot area); later records win ties.
    MeasRecord FindNearestRecord(int x) const;

    const QRect& PlotRect() const { return plotRect_; }
    int LegendRows() const { return legendRows_; }
    int LineHeight() const { return lineHeight_; }
    std::int32_t LastPlottedNumber() const { return lastPlottedNumber_; }
    const MeasRecord& AnchorRecord() const { return anchorRecord_; }
    const MeasRecord& MovingRecord() const { return movingRecord_; }
    bool IsDragging() const { return dragging_; }
    // The x (in the plot area) of a record.
    int RecordX(const MeasRecord& record) const;

    // Draws the mode now, without erasing what is there.
    void RedrawMode(int mode);
    // Moves the activation time, so that tests need not wait for the first-press rule.
    void SetActivationTime(std::chrono::steady_clock::time_point time) { activationTime_ = time; }
    // More than a second has passed since the window was activated: a press in the plot now sets
    // the cursors (an earlier one only ends the activation).
    bool ActivationSettled() const;

    void OnEditCopy();

protected:
    void OnDraw(DeviceContext& dc) override;
    bool OnPreparePrinting(PrintInfo& info) override;
    void OnBeginPrinting(DeviceContext& dc, PrintInfo& info) override;
    void OnEndPrinting(DeviceContext& dc, PrintInfo& info) override;
    void OnSetFocus() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddGraphCommands();
    // newWindow: the sheet a new window opens after its first drawing.
    void OnWindowProperties(bool newWindow = false);
    void OnZoomIn();
    void ChangeRange(const std::function<void(WindowSettings&)>& change);
    void ScaleAxis(int axis, bool fromZero);
    void TakeNewData();
    // The number of the last measurement the window shows.
    std::int32_t LastShownNumber() const;
    void LayoutChanged();
    QSize ScrollSizeFor(QSize area) const;
    void UpdateScrollSizes();
    bool CursorWindowOpen() const;
    // The point in the coordinates of the drawing (the scroll position added).
    QPoint DrawingPoint(const QPoint& viewportPoint) const;

    // The parts of a full drawing.
    void LayoutLegends(DrawSurface& surface, QSize& size);
    void DrawAxesAndCurves(DrawSurface& surface, QSize size, int mode);
    // The mark's line and the tick at its top; gives where it drew.
    QRegion DrawCursorMark(DeviceContext& dc, int x, std::uint32_t color) const;
    void DrawStoredCursorMarks(DeviceContext& dc, std::uint32_t color);
    void InvertDragBands(DeviceContext& dc, const QRect& rect);
    void DrawDragCursor(DeviceContext& dc);
    void EraseDragCursor(DeviceContext& dc);

    WindowViewLinks links_;
    WindowDefinition definition_{WindowKind::Graphic};
    bool drawing_ = false;
    int drawMode_ = WholeGraph;
    bool firstDraw_ = true;
    bool followsHub_ = true;
    // The window was made by command and opens its properties sheet after its first drawing.
    bool propertiesPending_ = false;
    int markX1_ = 0;
    int markX2_ = 0;
    // Where stored marks were erased since the curve columns under them were last drawn again.
    QRegion erasedMarks_;
    std::chrono::steady_clock::time_point activationTime_{};
    QRect xorRect_;
    bool xorShown_ = false;
    int legendRows_ = -1;
    int lineHeight_ = -1;
    WindowData data_;
    bool layoutDirty_ = true;
    NewestRecordFollower follower_;
    Legend leftLegend_;
    Legend rightLegend_;
    ValueAxis leftAxis_;
    ValueAxis rightAxis_;
    TimeAxis timeAxis_;
    CurvePlotter plotter_;
    QRect plotRect_;
    bool dragging_ = false;
    MeasRecord anchorRecord_;
    MeasRecord movingRecord_;
    std::int32_t lastPlottedNumber_ = 0;
    QFont printerFont_;
};
