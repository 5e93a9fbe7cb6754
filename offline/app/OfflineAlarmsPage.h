#pragma once

#include "AlarmsPage.h"

// The Alarms page of the offline program. The monitor holds one alarm limit per gas filter, so
// the page offers a maximum limit per gas filter and nothing more: the limit kinds, the averaging
// and the actions are hidden, the water filter is not offered (with no gas filter installed no
// alarm can be added), and the list is saved only when no gas filter has more than one alarm.
class COfflineAlarmsPage : public CAlarmsPage {
public:
    static constexpr int OneAlarmPerFilterTextId = 218;

    using CAlarmsPage::CAlarmsPage;

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    // Message 218 (or, for an alarm on no gas filter, a message of its own) when the list holds
    // an alarm the monitor cannot take; true when all can be taken.
    bool CheckOneAlarmPerFilter() const;
};
