/*
 * Lets the user attach a text as a user event at the cursor, at the last stored measurement or at
 * the next one, and keeps the radio labels current while the dialog is open. The constructor picks
 * the first choice from the cursor reader and the connection. OnInitDialog labels the radios,
 * fills in the text and attaches follower_ to the notification hub, whose updates call Label
 * again. OnOK hands the text to the measurement store and notifies the task views. done and the
 * destructor both go through Detach, which attached_ limits to one hub detach.
 */
#include "UserEventDlg.h"

#include "CursorSource.h"
#include "EnterAccepts.h"
#include "MeasurementStore.h"
#include "MessageBoxSink.h"
#include "ModalEditFlag.h"
#include "MonitorConnection.h"
#include "NotificationHub.h"
#include "StandardCommands.h"
#include "TaskDialogIds.h"
#include "TaskRecordsets.h"
#include "TaskViews.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// These values are stored with the event to record where it was placed: 0 at the cursor, 1 at the
// previous measurement, 2 at the next.
constexpr float ValueAtCursor = 0.0f;
constexpr float ValueAtPrevious = 1.0f;
constexpr float ValueAtNext = 2.0f;

// The default reader fills only windowOpen and hasSource. sameMeasurement stays false, so
// CursorUsable is false and the cursor choice ends up disabled.
UserEventCursor CursorWindowOnly() {
    UserEventCursor cursor;
    const CursorSource& source = CursorSourceInstance();
    cursor.windowOpen = source.IsCursorWindowOpen();
    cursor.hasSource = source.HasCursorSource();
    return cursor;
}

// "<prefix> (<number>)" in number mode, else "<prefix> (<time>)".
QString PlaceText(const char* prefix, const MeasRecord& record, bool numberMode) {
    // For example, "At &Cursor Position (12)" in number mode, with the record's time text in place
    // of the number otherwise.
    const std::string place = numberMode ? record.GetNumberText() : record.GetTimeText();
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(prefix), QString::fromStdString(place));
}

} // namespace

CUserEventDlg::CUserEventDlg(QWidget* parent, CursorReader cursors)
    : SettingsDialog(177, QStringLiteral("User Event"), parent),
      cursors_(cursors ? std::move(cursors) : CursorReader(CursorWindowOnly)) {
    // The choices are preferred in this order: the cursor when usable, the previous measurement
    // once data has arrived, else the next one.
    if (CursorUsable(cursors_())) {
        choice_ = ChoiceCursor;
    } else if (HasReceivedData()) {
        choice_ = ChoicePrevious;
    } else {
        choice_ = ChoiceNext;
    }
}

CUserEventDlg::~CUserEventDlg() {
    Detach();
}

bool CUserEventDlg::CursorUsable(const UserEventCursor& cursor) {
    // A left cursor on record number 0 counts as no cursor.
    return cursor.windowOpen && cursor.left.GetNumber() != 0 && cursor.sameMeasurement;
}

bool CUserEventDlg::HasReceivedData() {
    const MonitorConnection* connection = GetMonitorConnection();
    return connection != nullptr && connection->HasReceivedData();
}

int CUserEventDlg::DoModal() {
    // The modal-edit flag is set for the dialog's whole run and cleared when ScopedModalEdit goes
    // out of scope.
    ScopedModalEdit modalEdit;
    return SettingsDialog::DoModal();
}

void CUserEventDlg::CreateControls() {
    auto* timeBox = new QGroupBox(QStringLiteral("Event Time"), this);
    auto* timeLayout = new QVBoxLayout(timeBox);
    const struct {
        int id;
        const char* text;
    } buttons[] = {{AtCursor, "At &Cursor Position"},
                   {PreviousMeasurement, "&Previous Measurement"},
                   {NextMeasurement, "&Next Measurement"}};
    for (const auto& button : buttons) {
        auto* radio = new QRadioButton(QString::fromUtf8(button.text), timeBox);
        // The buttons are added in Choice order (cursor, previous, next), so a group index equals
        // a Choice value for ExchangeRadio and Button.
        choices_.Add(radio);
        Bind(button.id, radio);
        timeLayout->addWidget(radio);
    }
    auto* textBox = new QGroupBox(QStringLiteral("Event &Text"), this);
    textEdit_ = new QPlainTextEdit(textBox);
    textEdit_->setTabChangesFocus(true);
    textEdit_->setMinimumSize(320, 90);
    // Return accepts the dialog from the text edit, and Tab moves the focus instead of inserting a
    // tab.
    AcceptOnEnter(*textEdit_, [this] { OnOK(); });
    Bind(EventText, textEdit_);
    auto* textLayout = new QVBoxLayout(textBox);
    textLayout->addWidget(textEdit_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(timeBox);
    layout->addWidget(textBox);
    AddButtons(*layout);
}

void CUserEventDlg::DoDataExchange(DataExchange& dx) {
    ExchangeRadio(dx, choices_, choice_);
    if (dx.IsLoading()) {
        textEdit_->setPlainText(text_);
    } else {
        dx.Store([this, text = textEdit_->toPlainText()] { text_ = text; });
    }
}

void CUserEventDlg::OnInitDialog() {
    SettingsDialog::OnInitDialog();
    Label();
    std::string text;
    // The checked radio decides the text: the cursor's record, or the connection's last record.
    // For the next measurement, or for the previous one with no connection, the text starts empty.
    if (choices_.Checked() == ChoiceCursor) {
        MeasRecord left = cursors_().left;
        text = GetUserEventText(left);
    } else if (choices_.Checked() == ChoicePrevious) {
        if (const MonitorConnection* connection = GetMonitorConnection()) {
            MeasRecord last = connection->GetLastRecord();
            text = GetUserEventText(last);
        }
    }
    textEdit_->setPlainText(QString::fromStdString(text));
    textEdit_->setFocus();
    textEdit_->selectAll();
    // The hub is attached last, after the buttons exist, because every hub update calls Label on
    // them.
    GetNotificationHub().Attach(&follower_);
    attached_ = true;
}

void CUserEventDlg::Label() {
    const UserEventCursor cursor = cursors_();
    if (HasReceivedData()) {
        // The previous measurement's place is shown by number only when a cursor source exists and
        // is in number mode.
        choices_.Button(ChoicePrevious)
            ->setText(PlaceText("&Previous Measurement", MeasurementStore::GetLastStored(),
                                cursor.hasSource && cursor.numberMode));
    } else {
        // Label never enables a button again, so a button it has disabled stays disabled while the
        // dialog is open.
        choices_.Button(ChoicePrevious)->setEnabled(false);
    }
    if (CursorUsable(cursor)) {
        choices_.Button(ChoiceCursor)
            ->setText(PlaceText("At &Cursor Position", cursor.left, cursor.numberMode));
    } else {
        choices_.Button(ChoiceCursor)->setEnabled(false);
    }
}

void CUserEventDlg::OnOK() {
    // The result of UpdateData is not checked; text_ and choice_ hold whatever the exchange left.
    UpdateData(true);
    const std::string text = text_.toStdString();
    if (!EventTextFits(text)) {
        MessageBoxById(TaskString::StringTooLong);
        textEdit_->setFocus();
        return;
    }
    // An event at a measurement that waits to be stored waits with it.
    switch (choice_) {
    case ChoicePrevious:
        GetMeasurementStore().PutUserEvent(MeasurementStore::GetLastStored(), text, ValueAtPrevious);
        break;
    case ChoiceNext:
        // Only the next measurement treats an empty text specially, by removing the pending user
        // events. For the previous measurement and the cursor, the empty text is passed to
        // PutUserEvent as it is.
        if (text.empty()) {
            GetMeasurementStore().RemovePendingUserEvents();
        } else {
            GetMeasurementStore().SetPendingUserEvent(MeasEvent(EventUser, text, ValueAtNext));
        }
        break;
    case ChoiceCursor:
        GetMeasurementStore().PutUserEvent(cursors_().left, text, ValueAtCursor);
        break;
    default:
        break;
    }
    // The views are told for every choice, including the default branch that stores nothing.
    UpdateTaskViews(HintEventsChanged);
    EndDialog(DialogResult::Ok);
}

void CUserEventDlg::done(int result) {
    // Detaching before the base closes the dialog means a hub update arriving during closing no
    // longer relabels the buttons. The destructor covers a dialog destroyed without done.
    Detach();
    SettingsDialog::done(result);
}

void CUserEventDlg::Detach() {
    if (attached_) {
        GetNotificationHub().Detach(&follower_);
        attached_ = false;
    }
}
