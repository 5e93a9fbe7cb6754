/*
 * Builds Steward's modal dialogs and its progress window on the shared Dialog base, binding each
 * control to a numeric id so that Item(id) finds it. The task dialogs share one layout from
 * BuildTaskChoice. They refill their sorted list from the task databases when another task type is
 * chosen, and remember the listed type to skip needless refills. CSelectPathDlg and CRestoreDlg
 * back the prompts of DialogDiskPrompts and DialogRestoreQuestions: each gets its text before
 * DoModal and is read back only on OK. CProgressDlg lets events run while it reports and records
 * Cancel for the caller to poll.
 */
#include "StewardDialogs.h"

#include "DbException.h"
#include "MessageBoxSink.h"
#include "OpenManual.h"
#include "StandardCommands.h"
#include "TaskDatabases.h"
#include "TaskListBox.h"
#include "WaitCursor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {

constexpr int HelpId = 9;

// OK, Cancel (or another closing button) and Help in a column, as the dialogs have them.
QVBoxLayout* ButtonColumn(Dialog& dialog, const std::function<void(int, QWidget*)>& bind, int closeId,
                          const QString& closeText) {
    // Makes the OK, close and Help buttons under the ids DialogResult::Ok, closeId and HelpId. OK
    // is the default button, and Help opens the manual when clicked.
    auto* column = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    ok->setDefault(true);
    bind(DialogResult::Ok, ok);
    column->addWidget(ok);
    auto* close = new QPushButton(closeText, &dialog);
    bind(closeId, close);
    column->addWidget(close);
    auto* help = new QPushButton(QStringLiteral("&Help"), &dialog);
    bind(HelpId, help);
    QObject::connect(help, &QPushButton::clicked, [] { OpenManual(); });
    column->addWidget(help);
    column->addStretch();
    return column;
}

// The controls of the task dialogs: the group "Task type" with its radios (1020 and on), the
// sorted task list 1019 beneath it and the button column. Choosing a radio reports its kind; a
// double click on a task does what OK does.
QListWidget* BuildTaskChoice(Dialog& dialog, const std::function<void(int, QWidget*)>& bind,
                             QRadioButton** radios, const QStringList& texts,
                             const std::function<void(int)>& onKind, const std::function<void()>& onOk,
                             int closeId, const QString& closeText) {
    auto* group = new QGroupBox(QStringLiteral("Task type"), &dialog);
    auto* radioLayout = new QVBoxLayout(group);
    for (int i = 0; i < texts.size(); ++i) {
        radios[i] = new QRadioButton(texts[i], group);
        radioLayout->addWidget(radios[i]);
        bind(1020 + i, radios[i]);
        // toggled also fires for the radio that is turned off. Reporting only for the checked one
        // gives one onKind call per change of type.
        QObject::connect(radios[i], &QRadioButton::toggled, &dialog, [onKind, i](bool on) {
            if (on) {
                onKind(i);
            }
        });
    }
    auto* list = new QListWidget(&dialog);
    list->setSortingEnabled(true);
    list->setMinimumSize(260, 160);
    bind(1019, list);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, [onOk] { onOk(); });
    auto* left = new QVBoxLayout;
    left->addWidget(group);
    left->addWidget(list);
    auto* layout = new QHBoxLayout(&dialog);
    layout->addLayout(left);
    layout->addLayout(ButtonColumn(dialog, bind, closeId, closeText));
    return list;
}

// Empties the list and the serials, then fills both with the tasks of the given kind; a database
// failure leaves the list empty. The first row is selected so that OK works without a click.
void Refill(QListWidget& list, QStringList& serials, int kind) {
    EmptyTaskList(list, serials);
    try {
        GetTaskDatabases().FillTaskList(kind, list, serials);
    } catch (const CException&) {
        // shown
    }
    if (list.count() > 0) {
        list.setCurrentRow(0);
    }
}

} // namespace

void StewardDialog::OnHelp() {
    OpenManual();
}

// --- Backup ---------------------------------------------------------------------------------

CBackupDlg::CBackupDlg(QWidget* parent) : StewardDialog(103, parent) {
    setWindowTitle(QStringLiteral("Backup"));
}

void CBackupDlg::CreateControls() {
    list_ = BuildTaskChoice(
        *this, [this](int id, QWidget* w) { Bind(id, w); }, radios_,
        {QStringLiteral("&Measurement Task"), QStringLiteral("C&alibration Task"),
         QStringLiteral("&Filter Info")},
        [this](int kind) { ShowKind(kind); }, [this] { OnOK(); }, DialogResult::Cancel,
        QStringLiteral("&Cancel"));
}

void CBackupDlg::OnInitDialog() {
    // Kind 0 is recorded as listed before the radio is checked. Checking radio 0 below then finds
    // listedKind_ equal and does not refill, and the explicit Refill fills the list once.
    chosenKind = 0;
    listedKind_ = 0;
    Dialog::OnInitDialog();
    radios_[0]->setChecked(true);
    Refill(*list_, serials_, 0);
    list_->setFocus();
}

void CBackupDlg::ShowKind(int kind) {
    chosenKind = kind;
    // Filter info (kind 2) has no tasks. The list is only disabled and keeps its tasks, so going
    // back to the listed type needs no refill.
    if (kind == 2) {
        list_->setEnabled(false);
        return;
    }
    list_->setEnabled(true);
    if (listedKind_ != kind) {
        Refill(*list_, serials_, kind);
        listedKind_ = kind;
    }
}

void CBackupDlg::OnOK() {
    // The kind is read from the radios, not from chosenKind: with radio 1 checked it is 1.
    const int kind = radios_[2]->isChecked() ? 2 : radios_[1]->isChecked() ? 1 : 0;
    chosenKind = kind;
    if (kind == 2) {
        systemChosen = true;
        description = "SYSTEM";
        databaseName = "SYSTEM";
    } else {
        const int row = list_->currentRow();
        // With no selected task, OK does nothing and the dialog stays open.
        if (row < 0 || list_->selectedItems().isEmpty()) {
            return;
        }
        description = list_->item(row)->text().toStdString();
        databaseName = TaskNameAt(*list_, row).toStdString();
        // QStringList::value gives an empty string when the row has no serial.
        serial = serials_.value(row).toStdString();
    }
    // The list is emptied before closing, on OK and on Cancel alike.
    EmptyTaskList(*list_, serials_);
    Dialog::OnOK();
}

void CBackupDlg::OnCancel() {
    EmptyTaskList(*list_, serials_);
    Dialog::OnCancel();
}

// --- Delete ---------------------------------------------------------------------------------

CDeleteDlg::CDeleteDlg(QWidget* parent) : StewardDialog(132, parent) {
    setWindowTitle(QStringLiteral("Delete"));
}

void CDeleteDlg::CreateControls() {
    list_ = BuildTaskChoice(
        *this, [this](int id, QWidget* w) { Bind(id, w); }, radios_,
        {QStringLiteral("&Measurement Task"), QStringLiteral("C&alibration Task")},
        [this](int kind) { ShowKind(kind); }, [this] { OnOK(); }, 1003, QStringLiteral("&Close"));
    // Close has its own id 1003, so its click empties the list and ends the dialog with Ok here.
    connect(Item<QPushButton>(1003), &QPushButton::clicked, this, [this] {
        EmptyTaskList(*list_, serials_);
        EndDialog(DialogResult::Ok);
    });
}

void CDeleteDlg::OnInitDialog() {
    listedKind_ = 0;
    Dialog::OnInitDialog();
    radios_[0]->setChecked(true);
    Refill(*list_, serials_, 0);
    list_->setFocus();
}

void CDeleteDlg::ShowKind(int kind) {
    if (listedKind_ != kind) {
        Refill(*list_, serials_, kind);
        listedKind_ = kind;
    }
}

void CDeleteDlg::OnOK() {
    WaitCursor wait;
    const int row = list_->currentRow();
    if (row < 0 || list_->selectedItems().isEmpty()) {
        return;
    }
    const QString description = list_->item(row)->text();
    if (MessageBoxText(QStringLiteral("Are you sure you whish to delete ") + description,
                       MessageButtons::YesNo) != DialogResult::Yes) {
        return;
    }
    try {
        // The task is deleted for the type last listed, which is the type of the tasks shown.
        GetTaskDatabases().DeleteTask(TaskNameAt(*list_, row).toStdString(), description.toStdString(),
                                      listedKind_);
    } catch (const CException&) {
        // shown
    }
    // The list is refilled and the dialog stays open for more deletions; a failed deletion still
    // refreshes it.
    Refill(*list_, serials_, listedKind_);
}

// --- Select drive/path ----------------------------------------------------------------------

CSelectPathDlg::CSelectPathDlg(QWidget* parent) : StewardDialog(133, parent) {
    setWindowTitle(QStringLiteral("Select drive/path"));
}

void CSelectPathDlg::CreateControls() {
    text_ = new QLabel(QStringLiteral("Please insert next disk in the marked drive, and press Ok"), this);
    Bind(1002, text_);
    combo_ = new QComboBox(this);
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    // The folders offered are suggested in a list under the field; what was typed stays as it is
    // until the user chooses one of them.
    combo_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    combo_->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // The list of offers would otherwise take Enter for itself and leave the dialog open.
    combo_->completer()->popup()->installEventFilter(this);
    combo_->setMinimumWidth(320);
    Bind(1000, combo_);
    auto* label = new QLabel(QStringLiteral("Select drive/&path:"), this);
    label->setBuddy(combo_);
    auto* left = new QVBoxLayout;
    left->addWidget(text_);
    left->addWidget(label);
    left->addWidget(combo_);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(ButtonColumn(
        *this, [this](int id, QWidget* w) { Bind(id, w); }, DialogResult::Cancel, QStringLiteral("&Cancel")));
}

void CSelectPathDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    combo_->clear();
    QStringList roots;
    // Offers the root of each valid, ready mounted volume with a trailing slash, in sorted order;
    // a root shared by several volumes is kept once.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady()) {
            QString root = volume.rootPath();
            if (!root.endsWith(QLatin1Char('/'))) {
                root += QLatin1Char('/');
            }
            if (!roots.contains(root)) {
                roots.append(root);
            }
        }
    }
    roots.sort();
    combo_->addItems(roots);
    if (!path.empty()) {
        // A folder that is a volume's root is offered once, first.
        const QString preset = QString::fromStdString(path);
        if (const int listed = combo_->findText(preset); listed >= 0) {
            combo_->removeItem(listed);
        }
        combo_->insertItem(0, preset);
        // Cleared so that path later holds only what OnOK accepted.
        path.clear();
    }
    combo_->setCurrentIndex(0);
    if (!message.empty()) {
        text_->setText(QString::fromStdString(message));
    }
    combo_->setFocus();
    combo_->lineEdit()->selectAll();
}

void CSelectPathDlg::OnOK() {
    QString chosen = combo_->currentText().trimmed();
    // A leading "~" becomes the home folder and a missing slash is added, so "~/disks" turns into
    // the home path followed by "/disks/".
    if (chosen.startsWith(QLatin1Char('~'))) {
        chosen.replace(0, 1, QDir::homePath());
    }
    if (!chosen.endsWith(QLatin1Char('/'))) {
        chosen += QLatin1Char('/');
    }
    // A folder the program could make its working directory; the working directory stays.
    const QFileInfo folder(chosen);
    if (!folder.isDir() || !folder.isExecutable()) {
        MessageBoxText(QStringLiteral("The directory ") + chosen +
                           QStringLiteral(" is not valid\nor the path is not ready\nPlease try again"),
                       MessageButtons::Ok);
        return;
    }
    path = chosen.toStdString();
    Dialog::OnOK();
}

bool CSelectPathDlg::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the offer list puts the highlighted offer, read in the completer's completion role,
    // into the field, hides the list and runs OnOK. Returning true keeps the key from the list.
    QCompleter* completer = combo_ != nullptr ? combo_->completer() : nullptr;
    if (completer != nullptr && watched == completer->popup() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex chosen = completer->popup()->currentIndex();
            completer->popup()->hide();
            if (chosen.isValid()) {
                combo_->setEditText(chosen.data(completer->completionRole()).toString());
            }
            OnOK();
            return true;
        }
    }
    return StewardDialog::eventFilter(watched, event);
}

std::optional<std::string> DialogDiskPrompts::SelectPath(const std::string& message,
                                                         const std::string& presetPath) {
    // Opened over the active window. The chosen path comes back only on OK; Cancel gives nothing.
    CSelectPathDlg dialog(QApplication::activeWindow());
    dialog.message = message;
    dialog.path = presetPath;
    if (dialog.DoModal() != DialogResult::Ok) {
        return std::nullopt;
    }
    return dialog.path;
}

bool DialogDiskPrompts::AskYesNo(const std::string& question) {
    return MessageBoxText(QString::fromStdString(question), MessageButtons::YesNo) == DialogResult::Yes;
}

void DialogDiskPrompts::ShowMessage(const std::string& text) {
    MessageBoxText(QString::fromStdString(text));
}

// --- Progress -------------------------------------------------------------------------------

CProgressDlg::CProgressDlg(int total, QWidget* parent, Use use, const QString& text)
    : Dialog(159, parent), use_(use), text_(text), total_(total) {
    setWindowTitle(QStringLiteral("Progress"));
    setModal(false);
    // The controls are made at once, so bar_ and fileBar_ exist before any report. A full-backup
    // window shows straight away and is painted before work starts; other uses first appear on
    // Progress.
    EnsureCreated();
    if (use_ == Use::FullBackup) {
        show();
        QApplication::processEvents();
    }
}

void CProgressDlg::CreateControls() {
    auto* label = new QLabel(text_, this);
    Bind(1125, label);
    bar_ = new QProgressBar(this);
    // The overall range is capped at 0xFFFF: a total of 70000 gives 0 to 65535, and StepIt stops
    // at the top.
    bar_->setRange(0, std::min(total_, 0xFFFF));
    bar_->setValue(0);
    bar_->setMinimumWidth(300);
    Bind(1124, bar_);
    fileBar_ = new QProgressBar(this);
    fileBar_->setRange(0, 1000);
    fileBar_->setTextVisible(false);
    fileBar_->setMaximumHeight(8);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Bind(DialogResult::Cancel, cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar_);
    layout->addWidget(fileBar_);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    // A single-file window shows only its label and per-file bar, without Cancel.
    if (use_ == Use::SingleFile) {
        cancel->hide();
        bar_->hide();
    }
}

void CProgressDlg::StepIt() {
    bar_->setValue(std::min(bar_->value() + 1, bar_->maximum()));
    // The file bar starts again at zero for the next file.
    fileBar_->setValue(0);
    QApplication::processEvents();
}

void CProgressDlg::Start(int files) {
    total_ = files;
    bar_->setRange(0, std::min(files, 0xFFFF));
}

bool CProgressDlg::Cancelled() {
    // All events run here, so a pending click on Cancel is handled before the flag is read.
    QApplication::processEvents();
    return cancelled_;
}

void CProgressDlg::Progress(double fraction) {
    // The window appears on the first report, but not again once Cancel has hidden it.
    if (!isVisible() && !cancelled_) {
        show();
    }
    // The file bar runs from 0 to 1000, so a fraction of 0.25 gives 250.
    fileBar_->setValue(static_cast<int>(fraction * 1000));
    // User input is held back here, so clicks are handled only in Cancelled.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CProgressDlg::OnCancel() {
    // The window hides instead of closing, so the caller can still read the flag through
    // Cancelled.
    cancelled_ = true;
    hide();
}

// --- Restore --------------------------------------------------------------------------------

CRestoreDlg::CRestoreDlg(QWidget* parent) : StewardDialog(136, parent) {
    setWindowTitle(QStringLiteral("Restore"));
}

void CRestoreDlg::CreateControls() {
    edit_ = new QLineEdit(this);
    edit_->setMinimumWidth(280);
    Bind(1010, edit_);
    auto* label = new QLabel(QStringLiteral("&Enter task description "), this);
    label->setBuddy(edit_);
    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(edit_);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(ButtonColumn(
        *this, [this](int id, QWidget* w) { Bind(id, w); }, DialogResult::Cancel, QStringLiteral("&Cancel")));
}

void CRestoreDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // A proposed description is shown selected, so typing replaces it.
    if (!description.empty()) {
        edit_->setText(QString::fromStdString(description));
    }
    edit_->setFocus();
    edit_->selectAll();
}

void CRestoreDlg::OnOK() {
    const QString text = edit_->text();
    // Only an empty field is refused; a description made of spaces passes.
    if (text.isEmpty()) {
        MessageBoxText(QStringLiteral("Please type a string"), MessageButtons::Ok);
        return;
    }
    description = text.toStdString();
    Dialog::OnOK();
}

std::optional<std::string> DialogRestoreQuestions::AskDescription(const std::string& proposed) {
    // The proposed text fills the field; nothing comes back on Cancel.
    CRestoreDlg dialog(parent_);
    dialog.description = proposed;
    if (dialog.DoModal() != DialogResult::Ok) {
        return std::nullopt;
    }
    return dialog.description;
}
