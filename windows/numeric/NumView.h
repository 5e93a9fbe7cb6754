#pragma once

#include "MeasRecord.h"
#include "MeasurementFrame.h"
#include "NewestRecord.h"
#include "StoredWindow.h"
#include "Subject.h"
#include "View.h"
#include "WindowData.h"
#include "WindowDefinition.h"
#include "WindowViewLinks.h"

#include <QFont>
#include <QTimer>

// The numeric window's frame.
class CNumFrm : public MeasurementFrame {};

// The numeric window: one row per record of the window's range with the time or number and one
// value column per curve entry, the record's event marks right of the row, and the cursors as two
// navy lines. Only the visible rows are drawn once the records are known. While the Cursor Values
// window is open, dragging over the rows selects the cursors.
class CNumView : public View, public StoredWindow, public Observer {
public:
    enum DrawMode {
        FullTable = 0,
        Clipboard = 1,
        DrawCursors = 2,
        EraseCursors = 3,
        DrawSelection = 4,
        EraseSelection = 5
    };
    static constexpr int CellMargin = 3;
    static constexpr int AutoScrollMs = 50;
    static constexpr int MaxTableHeight = 32767;

    explicit CNumView(WindowViewLinks links = {});
    ~CNumView() override;

    WindowDefinition& Definition() { return definition_; }
    WindowSettings& Settings() { return definition_.Settings(); }
    WindowData& Data() { return data_; }

    void OnInitialUpdate() override;
    void OnUpdate(View* sender, int hint, void* object) override;
    void OnActivateView(bool activate) override;
    void Update(Subject* subject) override;
    Type StoredWindowType() const override { return Numeric; }
    void SaveWindowSettings(WindowLayoutStore& store) const override;

    void ReloadData();
    void OnWindowProperties();
    void OnEditCopy();
    // The record whose row centre lies nearest to the client y (ties to the later row).
    MeasRecord FindNearestRow(int y);
    // Paints once at once in the mode, without erase.
    void PaintInMode(DrawMode mode);

    int RowHeight() const { return rowHeight_; }
    int TableWidth() const { return tableWidth_; }
    int FirstNumber() const { return firstNumber_; }
    int LastNumber() const { return lastNumber_; }
    const MeasRecord& AnchorRecord() const { return anchor_; }
    const MeasRecord& MovingRecord() const { return moving_; }
    // How many rows the last full draw drew.
    int DrawnRows() const { return drawnRows_; }
    // Lets a click within one second of the activation start a selection (for tests).
    void ForgetActivation() { activationTime_ = 0; }

protected:
    void OnDraw(DeviceContext& dc) override;
    void OnPrepareDC(DeviceContext& dc, PrintInfo* info) override;
    void OnBeginPrinting(DeviceContext& dc, PrintInfo& info) override;
    void OnPrint(DeviceContext& dc, PrintInfo& info) override;
    void OnEndPrinting(DeviceContext& dc, PrintInfo& info) override;
    void OnSetFocus() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Arrows move by rows, Page Up and Down by pages, Home and End to the table's ends; with Ctrl
    // Home, Page Up, Page Down and End move the window's range (to the first, half back, half on,
    // to the last).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddCommands();
    // Takes a new measurement of the running sequence (hub code 3).
    void TakeNewData();
    // The number of the last row the table shows (its kept records, read when not read yet); 0
    // when it shows none.
    std::int32_t LastShownNumber();
    // Scrolls the table to its last row, the newest measurement.
    void ShowNewestRow();
    void MakeColumnsOfCurves();
    void RangeCommand(void (WindowSettings::*operation)());
    void DrawTable(DeviceContext& dc, DrawMode mode);
    void DrawEvents(DeviceContext& dc, MeasRecord& record, int y, const std::vector<int>& rightEdges);
    void DrawCursorLines(DeviceContext& dc);
    void EraseCursorLines(DeviceContext& dc);
    void DrawSelectionMarks(DeviceContext& dc);
    void EraseSelectionMarks(DeviceContext& dc);
    void InvertMark(DeviceContext& dc, int y);
    // The top of the row of the measurement of that number, or of the first row after it.
    int RowTop(int number) const;
    int GetRowHeight(const DeviceContext& dc) const;
    void DragTo(QPoint position);
    void OnAutoScrollTimer();

    WindowDefinition definition_{WindowKind::Numeric};
    WindowViewLinks links_;
    DrawMode drawMode_ = FullTable;
    bool followsHub_ = true;
    // The window was made by command and opens its properties sheet after its first full drawing.
    bool propertiesPending_ = false;
    bool autoScroll_ = false;
    QPoint lastMouse_;
    std::time_t activationTime_ = 0;
    int markY1_ = -1;
    int markY2_ = -1;
    WindowData data_;
    int rowHeight_ = 16;
    bool dragging_ = false;
    MeasRecord anchor_;
    MeasRecord moving_;
    int tableWidth_ = 0;
    bool selectionShown_ = false;
    // A new measurement came during a drag: the next full drawing puts the selection marks back.
    bool selectionAfterRepaint_ = false;
    NewestRecordFollower follower_;
    QSize extent_;
    int printMargin_ = 0;
    int printPage_ = 0;
    // The rows (from 0) the page prints.
    int pageLastRow_ = 0;
    int pageFirstRow_ = 0;
    int lastNumber_ = 0;
    int firstNumber_ = 0;
    QFont printerFont_;
    int drawnRows_ = 0;
    QTimer autoScrollTimer_;
};
