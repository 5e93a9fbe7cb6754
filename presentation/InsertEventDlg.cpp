/*
 * Lets the user edit the user event text at the left cursor's measurement: OnInitDialog reads the
 * current text into text_, the data exchange moves it to and from the edit, and OnOK checks its
 * length, stores it and tells the task's views before closing.
 */
#include "InsertEventDlg.h"

#include "CursorSource.h"
#include "EnterAccepts.h"
#include "MessageBoxSink.h"
#include "OpenManual.h"
#include "StandardCommands.h"
#include "TaskRecordsets.h"
#include "TaskViews.h"
#include "UserEventWrite.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Passed to UpdateTaskViews after a user event has been written.
constexpr int EventsChangedHint = 14;

} // namespace

COInsertEventDlg::COInsertEventDlg(QWidget* parent) : Dialog(177, parent) {
    setWindowTitle(QStringLiteral("Insert User Event"));
}

void COInsertEventDlg::CreateControls() {
    auto* box = new QGroupBox(QStringLiteral("Event Text"), this);
    edit_ = new QPlainTextEdit(box);
    edit_->setTabChangesFocus(true);
    // Enter in the edit runs the same path as the OK button, while Tab moves the focus instead of
    // inserting a tab.
    AcceptOnEnter(*edit_, [this] { OnOK(); });
    edit_->setMinimumSize(300, 80);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(edit_);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    ok->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addLayout(buttons);

    Bind(EventText, edit_);
    Bind(DialogResult::Ok, ok);
    Bind(DialogResult::Cancel, cancel);
    Bind(HelpId, help);
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
}

void COInsertEventDlg::DoDataExchange(DataExchange& dx) {
    if (dx.IsLoading()) {
        edit_->setPlainText(text_);
    } else {
        // The text is read now but only written to text_ through dx.Store.
        const QString text = edit_->toPlainText();
        dx.Store([this, text] { text_ = text; });
    }
}

void COInsertEventDlg::OnInitDialog() {
    MeasRecord record = CursorSourceInstance().GetLeftCursor();
    text_ = QString::fromStdString(GetUserEventText(record));
    Dialog::OnInitDialog();
    edit_->setFocus();
}

void COInsertEventDlg::OnOK() {
    if (!UpdateData(true)) {
        return;
    }
    // A too-long text keeps the dialog open with the focus back in the edit, so nothing is
    // written.
    if (!EventTextFits(text_.toStdString())) {
        MessageBoxById(StringTooLong);
        edit_->setFocus();
        return;
    }
    // The left cursor is read again here, so the event goes to the measurement it is on when OK is
    // pressed.
    const MeasRecord record = CursorSourceInstance().GetLeftCursor();
    StoreUserEvent(record, text_.toStdString());
    UpdateTaskViews(EventsChangedHint);
    EndDialog(DialogResult::Ok);
}

void COInsertEventDlg::OnHelp() {
    OpenManual();
}
