/*
 * Shows the latched alarms of the current sequence in a list with a Confirm button and keeps that
 * list current. LoadAlarms rebuilds the list from the sequence and passes each alarm's position
 * there, which is what Confirm later uses to clear the latch. The list is reloaded after every
 * confirm, on new-measurement notifications from the hub, and when the sequence is reported saved.
 * The view attaches itself to the hub on construction and detaches and tells the alarm watcher the
 * window is closed on destruction.
 */
#include "AlarmsView.h"

#include "AlarmListBox.h"
#include "AlarmWatcher.h"
#include "CurrentSequence.h"
#include "NotificationHub.h"
#include "TaskViews.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAlarmsView::CAlarmsView() : list_(new CAlarmListBox(Form())) {
    auto* layout = new QVBoxLayout(Form());
    layout->addWidget(new QLabel(QStringLiteral("Current Alarms:"), Form()));
    // Tall enough for eight alarm rows plus a small margin.
    list_->setMinimumSize(260, 8 * CAlarmListBox::ItemHeight + 4);
    layout->addWidget(list_);
    auto* confirm = new QPushButton(QStringLiteral("&Confirm"), Form());
    confirm->setDefault(true);
    confirm->setAutoDefault(true);
    layout->addWidget(confirm, 0, Qt::AlignHCenter);
    Bind(AlarmList, list_);
    Bind(ConfirmButton, confirm);
    connect(confirm, &QPushButton::clicked, this, [this] { OnConfirm(); });
    setFocusProxy(list_);

    GetNotificationHub().Attach(this);
    LoadAlarms();
}

CAlarmsView::~CAlarmsView() {
    AlarmWatcherInstance().SetAlarmWindowOpen(false);
    GetNotificationHub().Detach(this);
}

void CAlarmsView::LoadAlarms() {
    list_->RemoveAllAlarms();
    const std::vector<AlarmDefinition>& alarms = GetCurrentSequence().Settings().Alarms();
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        if (alarms[i].IsAlarmLatched()) {
            // Passing i keeps the alarm's index in the full sequence list, not its row among the
            // latched ones.
            list_->AppendAlarm(alarms[i], static_cast<int>(i));
        }
    }
}

void CAlarmsView::OnConfirm() {
    list_->ConfirmAlarm();
    // Reloading drops an alarm whose latch was just cleared.
    LoadAlarms();
}

void CAlarmsView::Update(Subject*) {
    if (GetNotificationHub().GetState() == NotifyNewMeasurement) {
        LoadAlarms();
    }
}

void CAlarmsView::OnUpdate(View*, int hint, void*) {
    if (hint == HintSequenceSaved) {
        LoadAlarms();
    }
}
