#pragma once

#include "MainFrame.h"

#include <QPixmap>
#include <functional>

class OnlineConnection;
class OpenWindowsLayout;

// What differs in the main frame between the programs that use it: its menus, toolbar and
// accelerators, the splash picture and icon, and how the running sequence is closed when the
// window closes while measuring.
struct MainFrameForm {
    std::function<void(MainFrame&)> loadResources;
    QPixmap splash;
    QPixmap icon;
    // Stores the running sequence's end and appends the next sequence.
    std::function<void()> closeSequence;
};

// The online program's form.
MainFrameForm OnlineFrameForm();

// The main window of the online program (also used by calibration and presentation): the MDI
// frame with menu 128, the toolbar and the status bar. It shows the splash window when it is
// loaded. Closing it while measuring first asks whether to stop the measurement, and it saves the
// task's windows whenever it closes.
class CMainFrame : public MainFrame {
public:
    // connection may be missing in a program that does not measure; layout when no windows are
    // stored.
    CMainFrame(OnlineConnection* connection, OpenWindowsLayout* layout,
               MainFrameForm form = OnlineFrameForm());

    // Loads menu 128 with the window menus, the toolbar and the accelerators, and shows the
    // splash window over the frame.
    void LoadFrame();

protected:
    bool OnClose() override;

private:
    OnlineConnection* connection_;
    OpenWindowsLayout* layout_;
    MainFrameForm form_;
};
