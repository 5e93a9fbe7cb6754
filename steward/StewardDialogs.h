#pragma once

#include "Dialog.h"
#include "DiskPrompts.h"
#include "StewardOperations.h"
#include "TableDump.h"

#include <QStringList>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QRadioButton;

// A dialog of Steward: its Help (the Help button 9 and F1) opens the manual.
class StewardDialog : public Dialog {
public:
    using Dialog::Dialog;

protected:
    void OnHelp() override;
};

// Backup (dialog 103): what to save, a measurement task, a calibration task or the filter
// information.
class CBackupDlg : public StewardDialog {
public:
    explicit CBackupDlg(QWidget* parent = nullptr);

    bool systemChosen = false;
    int chosenKind = 0; // 0 measurement task, 1 calibration task, 2 filter information
    std::string description;
    std::string databaseName;
    std::string serial;

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ShowKind(int kind);

    QRadioButton* radios_[3] = {};
    QListWidget* list_ = nullptr;
    QStringList serials_;
    int listedKind_ = 0;
};

// Delete (dialog 132): deletes tasks of the chosen kind, after asking, and stays open.
class CDeleteDlg : public StewardDialog {
public:
    explicit CDeleteDlg(QWidget* parent = nullptr);

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void ShowKind(int kind);

    QRadioButton* radios_[2] = {};
    QListWidget* list_ = nullptr;
    QStringList serials_;
    int listedKind_ = 0;
};

// Select drive/path (dialog 133): the folder of a backup volume, the preset path offered
// first, then the mounted volumes. OK takes a folder that exists and can be entered, without
// changing the program's working directory.
class CSelectPathDlg : public StewardDialog {
public:
    explicit CSelectPathDlg(QWidget* parent = nullptr);

    std::string path;    // in: offered first; out: the chosen folder, ending with '/'
    std::string message; // in: replaces the dialog's text when not empty

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void OnOK() override;
    // Enter in the list of folders offered under the field takes the folder chosen there, if
    // any, and is then OK, as it is everywhere else in the dialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* text_ = nullptr;
    QComboBox* combo_ = nullptr;
};

// The disk prompts of the backup files through the Select drive/path dialog and message boxes.
class DialogDiskPrompts : public DiskPrompts {
public:
    std::optional<std::string> SelectPath(const std::string& message, const std::string& presetPath) override;
    bool AskYesNo(const std::string& question) override;
    void ShowMessage(const std::string& text) override;
};

// Progress (dialog 159): modeless; a bar of the files of a full backup with Cancel, and the
// progress of the file being written.
class CProgressDlg : public Dialog, public FullBackupMonitor, public DumpProgress {
public:
    // A full backup shows the dialog at once, with Cancel. The backup or restore of a single
    // file, which cannot be interrupted, shows it without Cancel once its rows start to move.
    enum class Use { FullBackup, SingleFile };

    explicit CProgressDlg(int total, QWidget* parent = nullptr, Use use = Use::FullBackup,
                          const QString& text = QStringLiteral("Full backup"));

    void StepIt();
    bool IsCancelled() const { return cancelled_; }

    // FullBackupMonitor
    void Start(int files) override;
    bool Cancelled() override;
    void Step() override { StepIt(); }
    DumpProgress* FileProgress() override { return this; }
    // DumpProgress: the share of the current file.
    void Progress(double fraction) override;

protected:
    void CreateControls() override;
    void OnCancel() override;

private:
    Use use_;
    QString text_;
    QProgressBar* bar_ = nullptr;
    QProgressBar* fileBar_ = nullptr;
    int total_;
    bool cancelled_ = false;
};

// Restore (dialog 136): the description of the restored task.
class CRestoreDlg : public StewardDialog {
public:
    explicit CRestoreDlg(QWidget* parent = nullptr);

    std::string description;

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    QLineEdit* edit_ = nullptr;
};

// The Restore dialog as the restore's question for the description.
class DialogRestoreQuestions : public RestoreQuestions {
public:
    explicit DialogRestoreQuestions(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> AskDescription(const std::string& proposed) override;

private:
    QWidget* parent_;
};
