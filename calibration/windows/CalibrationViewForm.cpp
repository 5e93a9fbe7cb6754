#include "CalibrationViewForm.h"

#include "MarkDrawing.h"
#include "MarkedIntervals.h"
#include "TaskViews.h"

void MarkIntervalCommand() {
    GetMarkedIntervals().MarkInterval();
    UpdateTaskViews(MarksChangedHint);
}

void UnmarkAllCommand() {
    GetMarkedIntervals().UnmarkAllIntervals();
    UpdateTaskViews(MarksChangedHint);
}

WindowCommandIds CalibrationViewForm::CommandIds() const {
    namespace Cmd = CalibrationWindowCommand;
    WindowCommandIds ids;
    ids.zoomIn = Cmd::ZoomIn;
    ids.zoomOut = Cmd::ZoomOut;
    ids.scrollFirst = Cmd::ScrollToFirst;
    ids.scrollBack = Cmd::ScrollBackHalf;
    ids.scrollForward = Cmd::ScrollForwardHalf;
    ids.scrollLast = Cmd::ScrollToLast;
    return ids;
}

std::vector<WindowProgramCommand> CalibrationViewForm::ProgramCommands() const {
    return {{CalibrationWindowCommand::MarkInterval, MarkIntervalCommand}};
}

void CalibrationViewForm::DrawOverGraph(int plotWidth, int plotHeight, const WindowSettings& settings,
                                        DrawSurface& surface) const {
    DrawMarkedIntervalsInGraph(GetMarkedIntervals(), plotWidth, plotHeight, settings, surface);
}

void CalibrationViewForm::DrawOverTable(std::int32_t firstNumber, int rowHeight, int tableWidth,
                                        DeviceContext& dc, const QFont& font) const {
    DrawMarkedIntervalsInTable(GetMarkedIntervals(), firstNumber, rowHeight, tableWidth, dc, font);
}
