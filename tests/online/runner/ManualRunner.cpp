// The online program as its main runs it, with a user who presses F1 once the main window is up
// and picks File > Exit once the desktop's viewer shows the manual: the test's viewer has noted
// its process id in the file named by the argument. The program then ends as it always does.
//
// Usage: manual-runner VIEWER_NOTE. Exit status: the program's own; 3 when the user could not
// go through the steps.

#include "MainFrame.h"
#include "MenuBarUser.h"
#include "MonitorConnectionPort.h"
#include "OnlineApp.h"
#include "OnlineProgramParts.h"
#include "OnlineResources.h"
#include "ProcessObjects.h"
#include "SplashWindow.h"
#include "StringTable.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: manual-runner VIEWER_NOTE\n");
        return 2;
    }
    const std::filesystem::path viewerNote = argv[1];
    ConstructProcessObjects();
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Online"));
    InstallProgramStrings(&OnlineStrings());

    MonitorConnectionPort connection(OnlineMonitorConnection());
    COnlineApp app(connection, OnlineProgramParts());

    bool pressed = false;
    bool exited = false;
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, [&] {
        MainFrame* frame = app.GetMainFrame();
        if (frame == nullptr || !frame->isVisible()) {
            return;
        }
        if (!pressed) {
            CSplashWindow::HideSplashScreen();
            frame->activateWindow();
            if (QApplication::activeWindow() != frame) {
                return;
            }
            QTest::keyClick(frame, Qt::Key_F1);
            pressed = true;
            return;
        }
        if (std::filesystem::exists(viewerNote)) {
            user.stop();
            exited = PickMenuItem(*frame, QStringLiteral("File"), QStringLiteral("Exit"));
        }
    });
    user.start();
    const int status = app.Run();
    return exited ? status : 3;
}
