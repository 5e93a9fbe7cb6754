#include "TaskProgramFrame.h"

#include "MonitorLinks.h"
#include "SequenceStopBeforeExit.h"
#include "SplashWindow.h"
#include "StringTable.h"
#include "TaskClose.h"
#include "TaskDocumentLinks.h"
#include "TaskProgramCommands.h"
#include "TaskProgramConnection.h"

#include <QApplication>
#include <QPointer>
#include <QStatusBar>

namespace {

constexpr int IdleMessage = 57345;

} // namespace

CMainFrame::CMainFrame(TaskProgramConnection* connection, OpenWindowsLayout* layout, MainFrameForm form)
    : connection_(connection), layout_(layout), form_(std::move(form)) {
    setWindowIcon(form_.icon);
    // The program's windows and dialogs show its icon too.
    QApplication::setWindowIcon(form_.icon);
    // The status bar says "Ready" whenever no command's prompt is shown.
    const QString ready = LoadProgramString(IdleMessage);
    statusBar()->showMessage(ready);
    connect(statusBar(), &QStatusBar::messageChanged, this, [this, ready](const QString& message) {
        if (message.isEmpty()) {
            statusBar()->showMessage(ready);
        }
    });
}

void CMainFrame::LoadFrame() {
    if (form_.loadResources) {
        form_.loadResources(*this);
    }
    CSplashWindow::ShowSplashScreen(this, form_.splash);
}

bool CMainFrame::OnClose() {
    // Closing again while the sequence is being stopped (a second Exit) changes nothing.
    if (sequenceStop_ != nullptr && sequenceStop_->IsStopping()) {
        return false;
    }
    if (connection_ != nullptr && !ConfirmSequenceEnd(&connection_->Measurement())) {
        return false;
    }
    // The sequence ends as every sequence ends (its stop event stored, the next sequence appended)
    // while the window is still shown; the window closes when it has ended.
    if (sequenceStop_ != nullptr && !sequenceStop_->StopFirst([window = QPointer<CMainFrame>(this)] {
            if (window != nullptr) {
                window->close();
            }
        })) {
        return false;
    }
    // What could not be stored is said while the window is still shown.
    CloseEndedTask(layout_);
    // The window goes before the documents close, so closing them asks nothing more.
    hide();
    return true;
}
