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

std::vector<std::pair<int, int>> CalibrationViewForm::CommandAliases() const {
    namespace Cmd = CalibrationWindowCommand;
    // The windows' own ids: Zoom In and the scroll commands of the Home, Page Up, Page Down and
    // End keys. Zoom Out has the same id in both programs.
    return {{32824, Cmd::ZoomIn},
            {187, Cmd::ScrollToFirst},
            {188, Cmd::ScrollBackHalf},
            {189, Cmd::ScrollForwardHalf},
            {190, Cmd::ScrollToLast}};
}

std::vector<WindowProgramCommand> CalibrationViewForm::ProgramCommands() const {
    return {{CalibrationWindowCommand::MarkInterval, MarkIntervalCommand}};
}

void CalibrationViewForm::DrawOverGraph(int plotWidth, int plotHeight, const WindowSettings& settings,
                                        DrawSurface& surface) const {
    DrawMarkedIntervalsInGraph(GetMarkedIntervals(), plotWidth, plotHeight, settings, surface);
}

void CalibrationViewForm::DrawOverTable(std::int32_t firstNumber, std::int32_t lastNumber, int rowHeight,
                                        int tableWidth, DeviceContext& dc, const QFont& font) const {
    DrawMarkedIntervalsInTable(GetMarkedIntervals(), {firstNumber, lastNumber}, rowHeight, tableWidth, dc,
                               font);
}
