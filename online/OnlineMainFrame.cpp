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
#include "TaskDocumentLinks.h"

CMainFrame::CMainFrame(OnlineConnection* connection, OpenWindowsLayout* layout, MainFrameResources resources)
    : connection_(connection), layout_(layout), resources_(std::move(resources)) {
    if (!resources_.load) {
        resources_.load = LoadOnlineResources;
    }
    if (!resources_.icon) {
        resources_.icon = OnlineIcon;
    }
    if (!resources_.splash) {
        resources_.splash = OnlineSplashPicture;
    }
    setWindowIcon(resources_.icon());
}

void CMainFrame::LoadFrame() {
    resources_.load(*this);
    CSplashWindow::ShowSplashScreen(this, resources_.splash());
}

bool CMainFrame::OnClose() {
    if (connection_ != nullptr && connection_->GetState() == OnlineConnection::Active) {
        if (MessageBoxById(OnlineString::StopMeasurementQuestion, MessageButtons::OkCancel) !=
            DialogResult::Ok) {
            return false;
        }
        // The monitor goes on measuring until the program ends; the task's sequence ends here:
        // its stop event and the next sequence are stored as one change.
        GetMeasurementStore().CloseSequence(&GetCurrentSequence().Settings());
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
