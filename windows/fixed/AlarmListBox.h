#pragma once

#include "AlarmDefinition.h"

#include <QListWidget>
#include <QTimer>
#include <array>
#include <vector>

// A list of alarms, each drawn as its text behind a red mark: a large triangle, blinking with
// the small one every 500 ms, while the alarm is active; a steady small triangle while it is only
// latched. The list owns a copy of every alarm; item k shows alarm k of its array, whatever the
// order in which the items were added. Each item may remember the index of its alarm in the
// current sequence, for confirming it.
class CAlarmListBox : public QListWidget {
public:
    static constexpr int MaxItems = 1000;
    static constexpr int ItemHeight = 17;
    static constexpr int MarkStripWidth = 15;
    static constexpr int BlinkPeriodMs = 500;

    explicit CAlarmListBox(QWidget* parent = nullptr);

    // Appends a copy of the alarm, selects it and remembers its index in the current sequence.
    // A full list takes no more alarms.
    void AppendAlarm(const AlarmDefinition& alarm, int sequenceIndex);
    void AddAlarm(const AlarmDefinition& alarm) { AppendAlarm(alarm, count()); }
    // Inserts a copy before the selected alarm (at the top without a selection) and selects it.
    void InsertAlarm(const AlarmDefinition& alarm);
    // Replaces the selected alarm by a copy of the given one.
    void ModifyAlarm(const AlarmDefinition& alarm);
    // Removes the selected alarm and selects the one before it (none when it was the first).
    void RemoveAlarm();
    void RemoveAllAlarms();
    // Clears the latched flag of the selected alarm in the current sequence; refuses without a
    // selection ("Please select an alarm") and for an active alarm ("Unable to confirm an active
    // alarm").
    void ConfirmAlarm();

    const std::vector<AlarmDefinition>& Alarms() const { return alarms_; }
    int SelectedIndex() const { return currentRow(); }
    bool BlinkPhase() const { return blinkPhase_; }
    int SequenceIndex(int item) const { return sequenceIndex_.at(static_cast<std::size_t>(item)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class AlarmItemDelegate;
    void AddItem();
    void Select(int row);
    void ToggleBlink();

    bool blinkStart_ = true;
    bool blinkPhase_ = true;
    std::array<int, MaxItems> sequenceIndex_{};
    std::vector<AlarmDefinition> alarms_;
    QTimer blinkTimer_;
};
