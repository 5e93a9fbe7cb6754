#pragma once

#include "WindowViewForm.h"

// The command numbers of the calibration program's graphic and numeric windows.
namespace CalibrationWindowCommand {
inline constexpr int ZoomIn = 32833;
inline constexpr int ZoomOut = 32815;
inline constexpr int ScrollToFirst = 32819;
inline constexpr int ScrollBackHalf = 32818;
inline constexpr int ScrollForwardHalf = 32821;
inline constexpr int ScrollToLast = 32820;
inline constexpr int MarkInterval = 32837;
inline constexpr int UnmarkAll = 32838;
} // namespace CalibrationWindowCommand

// The hint with which the task's views redraw after the marks changed.
inline constexpr int MarksChangedHint = 13;

// Mark Interval and Unmark All on the program's marks, each followed by a redraw of the task's
// views.
void MarkIntervalCommand();
void UnmarkAllCommand();

// The graphic and numeric windows of the calibration program: their command numbers, Mark
// Interval in both, and the marked intervals drawn into graphs and tables.
class CalibrationViewForm : public WindowViewForm {
public:
    std::vector<std::pair<int, int>> CommandAliases() const override;
    std::vector<WindowProgramCommand> ProgramCommands() const override;
    void DrawOverGraph(int plotWidth, int plotHeight, const WindowSettings& settings,
                       DrawSurface& surface) const override;
    void DrawOverTable(std::int32_t firstNumber, std::int32_t lastNumber, int rowHeight, int tableWidth,
                       DeviceContext& dc, const QFont& font) const override;
};
