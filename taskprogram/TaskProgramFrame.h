#pragma once

#include "MainFrame.h"

#include <QPixmap>
#include <functional>

class TaskProgramConnection;
class OpenWindowsLayout;
class SequenceStopBeforeExit;

// What differs in the main frame between the programs that use it: its menus, toolbar and
// accelerators, the splash picture and icon.
struct MainFrameForm {
    std::function<void(MainFrame&)> loadResources;
    QPixmap splash;
    QPixmap icon;
};

// The main window of the task programs (online, calibration, presentation): the MDI
// frame with menu 128, the toolbar and the status bar. It shows the splash window when it is
// loaded. Closing it while a sequence is under way (paused too) first asks whether to stop the
// measurement; the sequence is then ended with the window still shown, and the window closes once
// it has. It saves the task's windows whenever it closes, and says in one message what could not
// be stored.
class CMainFrame : public MainFrame {
public:
    // connection may be missing in a program that does not measure; layout when no windows are
    // stored.
    CMainFrame(TaskProgramConnection* connection, OpenWindowsLayout* layout, MainFrameForm form);

    // Loads menu 128 with the window menus, the toolbar and the accelerators, and shows the
    // splash window over the frame.
    void LoadFrame();
    // What stops a running sequence before the window closes; none: the window closes at once.
    void SetSequenceStop(SequenceStopBeforeExit* stop) { sequenceStop_ = stop; }

protected:
    bool OnClose() override;

private:
    TaskProgramConnection* connection_;
    OpenWindowsLayout* layout_;
    MainFrameForm form_;
    SequenceStopBeforeExit* sequenceStop_ = nullptr;
};
