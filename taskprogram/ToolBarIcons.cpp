#include "ToolBarIcons.h"

#include "MainFrame.h"
#include "OnlineCommands.h"

#include <QAction>
#include <QToolBar>
#include <map>

namespace {

namespace Cmd = OnlineCommand;
namespace Std = StandardCommand;

// The calibration program numbers its Zoom In command differently; its other toolbar commands
// have the online program's ids.
constexpr int CalibrationZoomIn = 32833;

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
        {Cmd::LeftAxisFromZero, "left-axis-zero"},
        {Cmd::LeftAxisMinToMax, "left-axis-minmax"},
        {Cmd::RightAxisFromZero, "right-axis-zero"},
        {Cmd::RightAxisMinToMax, "right-axis-minmax"},
        {Cmd::ZoomIn, "zoom-in"},
        {CalibrationZoomIn, "zoom-in"},
        {Cmd::ZoomOut, "zoom-out"},
        {Cmd::WindowProperties, "window-properties"},
        {Cmd::CursorValues, "cursor-values"},
        {Cmd::AlarmStatus, "alarm-status"},
        {Std::AppAbout, "about"},
    };
    return files;
}

} // namespace

QIcon ToolBarIcon(int commandId, const ToolBarIconIds& programIcons) {
    auto found = programIcons.find(commandId);
    if (found == programIcons.end()) {
        found = IconFiles().find(commandId);
        if (found == IconFiles().end()) {
            return {};
        }
    }
    return QIcon(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(found->second)));
}

void ShowToolBarIcons(MainFrame& frame, const ToolBarResource& toolBar, const ToolBarIconIds& programIcons) {
    for (const int id : toolBar) {
        if (id != 0) {
            frame.CommandAction(id)->setIcon(ToolBarIcon(id, programIcons));
        }
    }
    frame.ToolBar()->setToolButtonStyle(Qt::ToolButtonIconOnly);
    frame.ToolBar()->setIconSize(QSize(24, 24));
}
