#pragma once

#include "MainFrame.h"

#include <QPixmap>
#include <functional>

class OnlineConnection;
class OpenWindowsLayout;

// What a program's main frame shows: its menus, toolbar and accelerators (given to the frame),
// its icon and its splash picture. Missing parts: online's.
struct MainFrameResources {
    std::function<void(MainFrame&)> load;
    std::function<QPixmap()> icon;
    std::function<QPixmap()> splash;
};

// The main window of the online program (also used by calibration and presentation): the MDI
// frame with menu 128, the toolbar and the status bar. It shows the splash window when it is
// loaded. Closing it while measuring first asks whether to stop the measurement, and it saves the
// task's windows whenever it closes.
class CMainFrame : public MainFrame {
public:
    // connection may be missing in a program that does not measure; layout when no windows are
    // stored.
    CMainFrame(OnlineConnection* connection, OpenWindowsLayout* layout, MainFrameResources resources = {});

    // Loads menu 128 with the window menus, the toolbar and the accelerators, and shows the
    // splash window over the frame.
    void LoadFrame();

protected:
    bool OnClose() override;

private:
    OnlineConnection* connection_;
    OpenWindowsLayout* layout_;
    MainFrameResources resources_;
};
