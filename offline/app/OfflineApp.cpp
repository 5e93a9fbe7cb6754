/*
 * Runs the offline program inside InitInstance. It builds the sequence sheet and the Up/Download
 * page, shows the splash window, opens the system database, takes the prototype sampling settings
 * and attaches the measurement store and current sequence to the notification hub. Then it runs
 * the sheet modally. The destructor detaches those observers, but only if they were attached, and
 * clears the main window.
 */
#include "OfflineApp.h"

#include "CurrentSequence.h"
#include "DbException.h"
#include "MeasurementStore.h"
#include "MessageBoxSink.h"
#include "Messages.h"
#include "MonitorConnection.h"
#include "NotificationHub.h"
#include "OfflineResources.h"
#include "OfflineSequenceSheet.h"
#include "OpenManual.h"
#include "SplashWindow.h"
#include "SystemDatabase.h"
#include "UpDownloadPage.h"

#include <QCoreApplication>

namespace {

// The command line's switch that suppresses the splash window.
bool SplashWanted() {
    // Only the exact argument --no-splash turns the splash off.
    return !QCoreApplication::arguments().contains(QStringLiteral("--no-splash"));
}

} // namespace

COfflineApp::COfflineApp(MonitorConnection& connection, std::function<void()> exitProgram)
    : connection_(connection), exitProgram_(std::move(exitProgram)) {}

COfflineApp::~COfflineApp() {
    DetachObservers();
    SetMainWindow(nullptr, nullptr);
}

bool COfflineApp::InitInstance() {
    CSplashWindow::EnableSplashScreen(SplashWanted());
    SequenceSettings& current = GetCurrentSequence().Settings();
    sheet_ = std::make_unique<COfflineSequenceSheet>(current, connection_.GetMonitor());
    page_ = std::make_unique<CUpDownloadPage>(connection_, configuration_, exitProgram_);
    SetMainWindow(sheet_.get(), sheet_.get());
    CSplashWindow::ShowSplashScreen(sheet_.get(), OfflineSplashPicture());

    SystemDatabase& system = GetSystemDatabase();
    bool opened = false;
    // An exception hides the splash, reports message 136 and stops; a plain false still loads
    // settings and attaches observers before message 184.
    try {
        opened = system.OpenSystemDatabase();
    } catch (const CException& e) {
        CSplashWindow::HideSplashScreen();
        ReportException(UnableToOpenSystemDatabaseTextId, e);
        return false;
    }
    // Runs even when the database did not open; its own exceptions are shown and go no further.
    LoadPrototypeSamplingSettings();
    NotificationHub& hub = GetNotificationHub();
    hub.Attach(&GetMeasurementStore());
    hub.Attach(&GetCurrentSequence());
    // Recorded so the destructor detaches only what was attached.
    observersAttached_ = true;

    if (opened) {
        // The serial link is set up only after a successful open; the Up/Download page goes in
        // last so it sits at the sheet's opening index.
        connection_.SetupSerialLink();
        sheet_->AddPage(*page_);
        CSplashWindow::HideSplashScreen();
        sheet_->DoModal();
    } else {
        CSplashWindow::HideSplashScreen();
        MessageBoxById(SystemDatabaseNotOpenedTextId);
    }
    return false;
}

void COfflineApp::LoadPrototypeSamplingSettings() {
    SystemDatabase& system = GetSystemDatabase();
    try {
        // The data source is created before the prototype recordset opens; an empty prototype
        // leaves the current settings as they are.
        system.CreateDataSource({}, MeasPrototypeDataSource);
        SequenceSettings prototype;
        prototype.SetConnectMode(CORecSequence::PrototypeMode);
        prototype.Open(CRecordset::dynaset);
        if (!prototype.IsEOF()) {
            GetCurrentSequence().Settings().CopySamplingSettings(prototype);
        }
        prototype.Close();
    } catch (const CException& e) {
        ShowExceptionMessage(e);
    }
}

void COfflineApp::DetachObservers() {
    if (observersAttached_) {
        NotificationHub& hub = GetNotificationHub();
        hub.Detach(&GetMeasurementStore());
        hub.Detach(&GetCurrentSequence());
        observersAttached_ = false;
    }
}

void COfflineApp::OnHelp() {
    OpenManual();
}
