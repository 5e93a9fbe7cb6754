#include "OnlineMainFrame.h"

#include "CurrentSequence.h"
#include "MeasurementStore.h"
#include "MessageBoxSink.h"
#include "NotificationHub.h"
#include "OnlineCommands.h"
#include "OnlineConnection.h"
#include "OnlineMenus.h"
#include "OnlineResources.h"
#include "SplashWindow.h"
#include "StringTable.h"
#include "TaskDocumentLinks.h"

#include <QApplication>
#include <QStatusBar>

namespace {

constexpr int IdleMessage = 57345;

} // namespace

MainFrameForm OnlineFrameForm() {
    return {LoadOnlineResources, OnlineSplashPicture(), OnlineIcon(),
            [] { GetMeasurementStore().CloseSequence(&GetCurrentSequence().Settings()); }};
}

CMainFrame::CMainFrame(OnlineConnection* connection, OpenWindowsLayout* layout, MainFrameForm form)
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
    if (connection_ != nullptr && connection_->GetState() == OnlineConnection::Active) {
        if (MessageBoxById(OnlineString::StopMeasurementQuestion, MessageButtons::OkCancel) !=
            DialogResult::Ok) {
            return false;
        }
        // The monitor goes on measuring until the program ends; the task's sequence ends here:
        // its stop event and the next sequence are stored as one change.
        if (form_.closeSequence) {
            form_.closeSequence();
        }
        GetNotificationHub().Post(NotifySequenceStopped);
    }
    if (layout_ != nullptr) {
        layout_->SaveOpenWindows();
    }
    // The window goes before the documents close, so closing them asks nothing more; the
    // monitor is stopped when the program ends.
    hide();
    return true;
}
