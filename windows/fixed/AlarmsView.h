#pragma once

#include "FixedFrame.h"
#include "FormView.h"
#include "StoredWindow.h"
#include "Subject.h"

class CAlarmListBox;

// The Alarm Status window's frame.
class CAlarmsFrm : public FixedFrame {};

// The Alarm Status window: the alarms of the current sequence that have fired and are not yet
// confirmed, refreshed at every new measurement and when the sequence settings are saved or the
// sequence stops; Confirm clears the selected alarm when it is no longer active.
class CAlarmsView : public FormView, public StoredWindow, public Observer {
public:
    static constexpr int AlarmList = 1138;
    static constexpr int ConfirmButton = 1141;

    CAlarmsView();
    ~CAlarmsView() override;

    void OnUpdate(View* sender, int hint, void* object) override;
    Type StoredWindowType() const override { return AlarmStatus; }
    // On a new measurement: the list again.
    void Update(Subject* subject) override;

    // Lists the latched alarms of the current sequence.
    void LoadAlarms();
    void OnConfirm();
    CAlarmListBox& List() const { return *list_; }

private:
    CAlarmListBox* list_;
};
