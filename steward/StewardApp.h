#pragma once

#include "AboutDialog.h"
#include "Application.h"
#include "Dialog.h"
#include "DiskPrompts.h"
#include "DiskSet.h"
#include "StewardDialogs.h"
#include "StewardOperations.h"
#include "StringTable.h"

#include <functional>
#include <optional>
#include <string>

class QContextMenuEvent;

// Steward's resources: its string table, the splash picture, the icon and the About box.
const StringTable& StewardStrings();
QPixmap StewardSplashPicture();
QPixmap StewardIcon();
AboutInfo StewardAboutInfo();

// The main dialog (dialog 102): Backup, Restore, Delete, Full backup and Close, and the About
// box from its context menu.
class CStewardDlg : public Dialog {
public:
    // Chooses the backup file to restore; nothing when the user cancelled.
    using FileChooser = std::function<std::optional<std::string>(QWidget* parent)>;

    explicit CStewardDlg(DiskSet& disks, QWidget* parent = nullptr);

    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    void OnBackup();
    void OnRestore();
    void OnDelete();
    void OnFullBackup();
    void OnCloseButton();
    void OnAbout();

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    // F1 opens the manual.
    void OnHelp() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DiskSet& disks_;
    StewardOperations operations_;
    FileChooser chooseFile_;
};

// The program: the splash window, the system database's data source, the task list and the
// main dialog, run modally.
class CStewardApp : public Application {
public:
    // splashWait: how long the start waits with the splash window shown. With startOnly the
    // program ends where it would show its main dialog (a check of an installation).
    explicit CStewardApp(int splashWait = 2000, bool startOnly = false);

    // Whether the start reached the main dialog.
    bool Started() const { return started_; }

protected:
    bool InitInstance() override;

private:
    int splashWait_;
    bool startOnly_;
    bool started_ = false;
    DialogDiskPrompts prompts_;
    StatvfsFreeSpace freeSpace_;
    DiskSet disks_{prompts_, freeSpace_};
};
