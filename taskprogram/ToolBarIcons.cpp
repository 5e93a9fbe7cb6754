/*
 * Maps command ids to SVG pictures in the ":/toolbar" resources and applies them to the frame's
 * toolbar actions. A program's own table is searched before the shared one, so a program can add
 * pictures or replace shared ones.
 */
#include "ToolBarIcons.h"

#include "MainFrame.h"
#include "TaskProgramCommands.h"

#include <QAction>
#include <QToolBar>
#include <map>

namespace {

namespace Cmd = TaskProgramCommand;
namespace Win = WindowCommand;
namespace Std = StandardCommand;

// The calibration program numbers its Zoom In command differently; its other toolbar commands
// have the online program's ids.
constexpr int CalibrationZoomIn = 32833;

// The function-local static is built once, on first use. Both Zoom In ids share one picture.
const std::map<int, const char*>& IconFiles() {
    static const std::map<int, const char*> files = {
        {Std::FileNew, "new"},
        {Std::FileOpen, "open"},
        {Std::EditCopy, "copy"},
        {Std::FilePrint, "print"},
        {Cmd::SequenceSettings, "settings"},
        {Cmd::StartSequence, "start"},
        {Cmd::PauseSequence, "pause"},
        {Cmd::StopSequence, "stop"},
        {Win::LeftAxisFromZero, "left-axis-zero"},
        {Win::LeftAxisMinToMax, "left-axis-minmax"},
        {Win::RightAxisFromZero, "right-axis-zero"},
        {Win::RightAxisMinToMax, "right-axis-minmax"},
        {Win::ZoomIn, "zoom-in"},
        {CalibrationZoomIn, "zoom-in"},
        {Win::ZoomOut, "zoom-out"},
        {Win::WindowProperties, "window-properties"},
        {Cmd::CursorValues, "cursor-values"},
        {Cmd::AlarmStatus, "alarm-status"},
        {Std::AppAbout, "about"},
    };
    return files;
}

} // namespace

QIcon ToolBarIcon(int commandId, const ToolBarIconIds& programIcons) {
    // The program's entry wins over the shared table's entry for the same id.
    auto found = programIcons.find(commandId);
    if (found == programIcons.end()) {
        found = IconFiles().find(commandId);
        if (found == IconFiles().end()) {
            return {};
        }
    }
    // For example, StartSequence gives ":/toolbar/start.svg".
    return QIcon(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(found->second)));
}

void ShowToolBarIcons(MainFrame& frame, const ToolBarResource& toolBar, const ToolBarIconIds& programIcons) {
    for (const int id : toolBar) {
        // Separator slots (0) have no action.
        if (id != 0) {
            frame.CommandAction(id)->setIcon(ToolBarIcon(id, programIcons));
        }
    }
    // Buttons show only their 24×24 pictures; the action's text remains available for the tool
    // tip.
    frame.ToolBar()->setToolButtonStyle(Qt::ToolButtonIconOnly);
    frame.ToolBar()->setIconSize(QSize(24, 24));
}
