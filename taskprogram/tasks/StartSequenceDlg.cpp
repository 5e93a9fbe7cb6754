/*
 * Collects a sequence description, a start time and an optional stop time, checks the times
 * against a clock and hands them to a starter. The constructor falls back to the program's monitor
 * connection and the system clock when none is given. OnInitDialog fills both time pairs from the
 * clock, and DoDataExchange moves the radio choices and the sequence name. OnOK checks the times
 * and ends the dialog before calling the starter, so a test can pass its own starter and a fixed
 * clock to see what OK would start.
 */
#include "StartSequenceDlg.h"

#include "CurrentSequence.h"
#include "DateEdit.h"
#include "FocusHandler.h"
#include "MessageBoxSink.h"
#include "MonitorConnection.h"
#include "StandardCommands.h"
#include "TaskDialogIds.h"
#include "TimeEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The stop is pre-filled one hour (3600 s) after the pre-filled start.
constexpr std::time_t DefaultStopAfter = 3600;

void StartOnMonitor(std::time_t start, bool startSet, std::time_t stop, bool stopSet) {
    // Without a connection the start request is dropped without a message.
    if (MonitorConnection* connection = GetMonitorConnection()) {
        connection->StartSequence(start, startSet, stop, stopSet);
    }
}

} // namespace

CStartSequenceDlg::CStartSequenceDlg(QWidget* parent, Starter starter, Clock clock)
    : SettingsDialog(145, QStringLiteral("Start Measurement Sequence"), parent),
      starter_(starter ? std::move(starter) : Starter(StartOnMonitor)), clock_(std::move(clock)) {}

std::time_t CStartSequenceDlg::Now() const {
    return clock_ ? clock_() : std::time(nullptr);
}

void CStartSequenceDlg::CreateControls() {
    name_ = new QLineEdit(this);
    name_->setMinimumWidth(320);
    Bind(NameEdit, name_);
    auto* namePrompt = new QLabel(QStringLiteral("&Enter sequence description:"), this);
    namePrompt->setBuddy(name_);

    // One group: a "no time" radio, a "time" radio and the date and time edits with their spins.
    auto makeGroup = [this](const QString& title, RadioGroup& group, int noneId, const QString& noneText,
                            int atId, const QString& atText, DateTimeEdit& pair, int dateId, int dateSpinId,
                            int timeId, int timeSpinId) {
        auto* box = new QGroupBox(title, this);
        auto* none = new QRadioButton(noneText, box);
        auto* at = new QRadioButton(atText, box);
        group.Add(none);
        group.Add(at);
        Bind(noneId, none);
        Bind(atId, at);
        pair = DateTimeEdit(new CDateEdit(box), new CTimeEdit(box));
        SubclassDateTime(BindingMap(), pair, dateId, dateSpinId, timeId, timeSpinId);
        // Putting the focus into the date or the time chooses this time.
        for (QWidget* edit : {static_cast<QWidget*>(pair.Date()), static_cast<QWidget*>(pair.Time())}) {
            // Index 1 is the "at" radio because it is added to the group second, after the "no
            // time" radio.
            OnFocusIn(edit, [&group] { group.SetChecked(1); });
        }
        auto* grid = new QGridLayout(box);
        grid->addWidget(none, 0, 0);
        grid->addWidget(at, 1, 0);
        grid->addLayout(pair.Time()->MakeRow(), 1, 1);
        grid->addLayout(pair.Date()->MakeRow(), 1, 2);
        return box;
    };
    auto* startBox =
        makeGroup(QStringLiteral("Start Time"), startGroup_, StartNow, QStringLiteral("&Now"), StartAt,
                  QStringLiteral("Start &at:"), start_, StartDate, StartDateSpin, StartTime, StartTimeSpin);
    auto* stopBox =
        makeGroup(QStringLiteral("Stop Time"), stopGroup_, StopNone, QStringLiteral("N&one"), StopAt,
                  QStringLiteral("Sto&p at:"), stop_, StopDate, StopDateSpin, StopTime, StopTimeSpin);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(namePrompt);
    layout->addWidget(name_);
    layout->addWidget(startBox);
    layout->addWidget(stopBox);
    AddButtons(*layout);
}

void CStartSequenceDlg::OnInitDialog() {
    SettingsDialog::OnInitDialog();
    const std::time_t now = Now();
    start_.SetDateTime(now);
    // With the clock at 10000 the start shows 10000 and the stop 13600. Checking "Start at"
    // without changing the time is then refused, because 10000 is below 10000 + MinStartAhead.
    stop_.SetDateTime(now + DefaultStopAfter);
    name_->setFocus();
    name_->selectAll();
}

void CStartSequenceDlg::DoDataExchange(DataExchange& dx) {
    // The date and time checks run only when saving and only for a pair whose "at" radio is
    // checked, so an unreadable time beside "Now" or "None" does not block OK.
    ExchangeRadio(dx, stopGroup_, stopChoice_);
    ExchangeRadio(dx, startGroup_, startChoice_);
    if (dx.IsSaving()) {
        if (startGroup_.Checked() == 1) {
            start_.ValidateDateTime(dx);
        }
        if (stopGroup_.Checked() == 1) {
            stop_.ValidateDateTime(dx);
        }
    }
    // The description is the current sequence's name.
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    if (dx.IsLoading()) {
        name_->setText(QString::fromStdString(sequence.GetSequenceName()));
    } else {
        // The name is captured now and handed to dx.Store as a setter instead of being written to
        // the sequence here.
        dx.Store([&sequence, name = name_->text().toStdString()] { sequence.SetSequenceName(name); });
    }
}

void CStartSequenceDlg::OnOK() {
    if (!UpdateData(true)) {
        return;
    }
    // With no stop chosen, stop stays 0 and the starter gets stopSet false.
    std::time_t stop = 0;
    if (stopChoice_ == 1) {
        stop = stop_.GetDateTime();
        // At now = 10000 the stop must lie in [10240, 4010000]. Now() is called once per bound, so
        // with the system clock the two bounds can come from different seconds.
        if (stop < Now() + MinStopAhead || stop > Now() + MaxAhead) {
            MessageBoxById(TaskString::StopTimeNotValid);
            stop_.Time()->setFocus();
            return;
        }
    }
    // With "Now" chosen the start is the current time, and startSet is passed as true in both
    // cases.
    std::time_t start = Now();
    if (startChoice_ == 1) {
        start = start_.GetDateTime();
        // The stop is checked first, so the start can be compared with it. An equal start and stop
        // is refused: with the stop at 10300, a start of 10300 fails, while 10200 passes (at least
        // 10180 at now = 10000).
        if (start < Now() + MinStartAhead || start > Now() + MaxAhead ||
            (stopChoice_ == 1 && start >= stop)) {
            MessageBoxById(TaskString::StartTimeNotValid);
            start_.Time()->setFocus();
            return;
        }
    }
    // The dialog is ended before the starter is called, so the start request goes out after the
    // dialog has closed.
    EndDialog(DialogResult::Ok);
    starter_(start, true, stop, stopChoice_ == 1);
}
