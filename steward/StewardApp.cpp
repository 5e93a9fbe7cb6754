/*
 * Builds Steward's resources, main dialog and start-up. InitInstance shows the splash window,
 * opens the system database, and removes what killed restores and unlisted tasks left behind. It
 * then runs CStewardDlg modally. Backup and restore ask through a dialog, do the work through the
 * shared StewardOperations while a CProgressDlg lives, and report the outcome in a message box.
 * Delete hands over to CDeleteDlg.
 */
#include "StewardApp.h"

#include "DataStringIds.h"
#include "DbException.h"
#include "MessageBoxSink.h"
#include "Messages.h"
#include "OpenManual.h"
#include "ProgramResources.h"
#include "RestoreLeftovers.h"
#include "SplashWindow.h"
#include "StandardCommands.h"
#include "StewardStrings.h"
#include "TaskDatabases.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

// Offers only existing files with the backup extensions, in either case, starting in the given
// folder. Gives nothing when the user cancels or selects nothing, otherwise the first selected
// file.
std::optional<std::string> ChooseBackupFile(QWidget* parent, const std::string& folder) {
    QFileDialog dialog(parent, QStringLiteral("Select backupfile"), QString::fromStdString(folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QStringLiteral("Backup files (*.mea *.cal *.syb *.MEA *.CAL *.SYB)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front().toStdString();
}

// Runs a local event loop until a single-shot timer quits it, so the splash window keeps painting
// during the wait. The timer is tied to the loop, so it cannot fire after the loop is gone.
void WaitKeepingEventsFlowing(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Any command-line argument equal to "--no-splash" turns the splash window off.
bool SplashWanted() {
    return !QCoreApplication::arguments().contains(QStringLiteral("--no-splash"));
}

} // namespace

const StringTable& StewardStrings() {
    // Loaded from the resource on the first call only; later calls return the same table.
    static const StringTable table = LoadStringTableResource(QStringLiteral(":/steward/steward.strings"));
    return table;
}

QPixmap StewardSplashPicture() {
    return RenderSvgPicture(QStringLiteral(":/steward/splash.svg"));
}

QPixmap StewardIcon() {
    return RenderSvgPicture(QStringLiteral(":/steward/icon.svg"));
}

AboutInfo StewardAboutInfo() {
    return AboutInfo{QStringLiteral("About Steward"),
                     StewardIcon(),
                     QStringLiteral("Steward Version 2.0"),
                     {QStringLiteral("TarnPC Software"),
                      QStringLiteral("Backup, restore and deletion of tasks"),
                      QStringLiteral("and of the filter information"),
                      QStringLiteral("The manual opens from every Help button")}};
}

// --- Main dialog ----------------------------------------------------------------------------

CStewardDlg::CStewardDlg(DiskSet& disks, QWidget* parent)
    : Dialog(102, parent), disks_(disks), operations_(GetTaskDatabases(), disks),
      chooseFile_([&disks](QWidget* parent) { return ChooseBackupFile(parent, disks.LastPath()); }) {
    setWindowTitle(QStringLiteral("Steward"));
    setWindowIcon(QIcon(StewardIcon()));
}

void CStewardDlg::CreateControls() {
    struct Entry {
        int id;
        const char* text;
        const char* label;
        void (CStewardDlg::*handler)();
    };
    const Entry entries[] = {
        {1015, "&Backup", "Backup a task or filter info", &CStewardDlg::OnBackup},
        {1016, "&Restore", "Restore a task or filter info", &CStewardDlg::OnRestore},
        {1019, "&Delete", "Delete an existing task", &CStewardDlg::OnDelete},
        {1020, "&Full backup", "Backup filter info and all tasks", &CStewardDlg::OnFullBackup},
        {1018, "&Close", "", &CStewardDlg::OnCloseButton},
    };
    auto* layout = new QGridLayout(this);
    int row = 0;
    for (const Entry& entry : entries) {
        auto* button = new QPushButton(QString::fromLatin1(entry.text), this);
        button->setMinimumWidth(110);
        button->setAutoDefault(false);
        Bind(entry.id, button);
        // Each button calls its handler through the member pointer captured from its entry. Bind
        // registers the id so that Item(id) finds the button later.
        connect(button, &QPushButton::clicked, this, [this, handler = entry.handler] { (this->*handler)(); });
        layout->addWidget(button, row, 0);
        layout->addWidget(new QLabel(QString::fromLatin1(entry.label), this), row, 1);
        ++row;
    }
    // Enter closes the dialog: Close is the default button, and since autoDefault is off, no other
    // button becomes default by taking focus.
    Item<QPushButton>(1018)->setDefault(true);
    // The window menu of this desktop cannot take the About entry: it sits beside Close (and in
    // the dialog's context menu).
    auto* about = new QPushButton(LoadProgramString(StewardString::AboutMenu), this);
    about->setAutoDefault(false);
    about->setFlat(true);
    connect(about, &QPushButton::clicked, this, [this] { OnAbout(); });
    // After the loop row is 5, so About goes into row 4, the Close row, right-aligned in the label
    // column.
    layout->addWidget(about, row - 1, 1, Qt::AlignRight);
    layout->setColumnMinimumWidth(1, 230);
    setFixedSize(sizeHint());
}

void CStewardDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    setWindowIcon(QIcon(StewardIcon()));
    Item<QPushButton>(1015)->setFocus();
}

void CStewardDlg::OnHelp() {
    OpenManual();
}

void CStewardDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(LoadProgramString(StewardString::AboutMenu), this, [this] { OnAbout(); });
    menu.exec(event->globalPos());
}

void CStewardDlg::OnAbout() {
    CAboutDlg about(StewardAboutInfo(), this);
    about.DoModal();
}

void CStewardDlg::OnBackup() {
    disks_.Reset();
    CBackupDlg dialog(this);
    if (dialog.DoModal() != DialogResult::Ok) {
        return;
    }
    bool written = false;
    {
        // The progress window lives only in this block, so it is gone before the result message
        // appears.
        CProgressDlg progress(1, this, CProgressDlg::Use::SingleFile, QStringLiteral("Backup"));
        written = dialog.systemChosen
                      ? operations_.BackupSystemFile("SYSTEM", "SYSTEM", &progress)
                      : operations_.BackupTaskFile(dialog.description, dialog.databaseName, dialog.chosenKind,
                                                   dialog.serial, &progress);
    }
    const std::string what = dialog.systemChosen ? std::string("the filter information") : dialog.description;
    if (written) {
        std::string text = "The backup of " + what + " is complete:";
        for (const std::string& part : operations_.LastParts()) {
            text += "\n" + part;
        }
        ShowMessageText(text, MessageButtons::Ok, MessageIcon::Information);
    } else if (operations_.LastOutcome() == BackupOutcome::Stopped) {
        ShowMessageText("The backup of " + what + " is cancelled.\nWhat was written of it is removed.");
    }
}

void CStewardDlg::OnRestore() {
    // The chooser defaults to a file dialog in the disk set's last path and can be replaced with
    // SetFileChooser.
    const std::optional<std::string> file = chooseFile_(this);
    if (!file) {
        return;
    }
    // Lets the restore ask for a task description through CRestoreDlg.
    DialogRestoreQuestions questions(this);
    bool restored = false;
    {
        CProgressDlg progress(1, this, CProgressDlg::Use::SingleFile, QStringLiteral("Restore"));
        restored = operations_.RestoreFile(*file, questions, &progress);
    }
    if (restored) {
        ShowMessageText(operations_.LastRestoredKind() == TaskKind::FilterInfo
                            ? std::string("The filter information is restored.")
                            : "The task " + operations_.LastRestoredDescription() + " is restored.",
                        MessageButtons::Ok, MessageIcon::Information);
    }
}

void CStewardDlg::OnDelete() {
    CDeleteDlg dialog(this);
    dialog.DoModal();
}

void CStewardDlg::OnFullBackup() {
    // The window system runs between files (for Cancel); the buttons wait until the end.
    const std::vector<int> buttons = {1015, 1016, 1019, 1020, 1018};
    for (const int id : buttons) {
        Item(id)->setEnabled(false);
    }
    FullBackupResult result;
    {
        CProgressDlg progress(1, this);
        result = operations_.FullBackup(progress);
    }
    // Only a full backup that was neither cancelled nor had a failed file is reported here.
    if (!result.cancelled && result.failed.empty()) {
        ShowMessageText("The full backup is complete.", MessageButtons::Ok, MessageIcon::Information);
    }
    for (const int id : buttons) {
        Item(id)->setEnabled(true);
    }
}

void CStewardDlg::OnCloseButton() {
    EndDialog(DialogResult::Ok);
}

// --- Application ----------------------------------------------------------------------------

CStewardApp::CStewardApp(int splashWait, bool startOnly) : splashWait_(splashWait), startOnly_(startOnly) {}

// Every path unregisters the main dialog before returning false, since the dialog is a local
// object that dies on return.
bool CStewardApp::InitInstance() {
    CSplashWindow::EnableSplashScreen(SplashWanted());
    TaskDatabases& databases = GetTaskDatabases();
    CStewardDlg dialog(disks_);
    SetMainWindow(&dialog, &dialog);
    CSplashWindow::ShowSplashScreen(&dialog, StewardSplashPicture(), 750);
    // Waits only when a splash window is up, so --no-splash also skips the delay.
    if (CSplashWindow::Current() != nullptr) {
        WaitKeepingEventsFlowing(splashWait_);
    }
    CSplashWindow::HideSplashScreen();
    try {
        // The system data source is made before the database opens; if that fails, the start ends
        // without the main dialog.
        databases.CreateDataSource(SystemSource, "");
    } catch (const CException&) {
        SetMainWindow(nullptr, nullptr);
        return false; // shown
    }
    if (!databases.TryOpen()) {
        SetMainWindow(nullptr, nullptr);
        ShowMessageText("The system database can not be opened!");
        return false;
    }
    // Cleanup runs only once the system database is open, because RemoveRestoreLeftovers reads the
    // task lists from it and skips all work when they cannot be read.
    RemoveRestoreLeftovers(databases);
    databases.RemoveUnlistedTaskFiles();
    // Set before the dialog runs, so Started() is also true for a start-only run that never shows
    // it.
    started_ = true;
    if (!startOnly_) {
        dialog.DoModal();
    }
    SetMainWindow(nullptr, nullptr);
    databases.Close();
    return false;
}
