#include "NewestRecord.h"

#include "MeasurementStore.h"
#include "WindowChannelForm.h"
#include "WindowData.h"
#include "WindowSettings.h"

NewestTaken NewestRecordFollower::TakeNewest(WindowSettings& settings, WindowData& data,
                                             bool connectionBusy) {
    const NewestMeasurement newest = GetWindowChannelForm().Newest();
    settings.MoveRangeEnd(newest.time, newest.number);
    if (connectionBusy) {
        behind_ = true;
        return NewestTaken::Behind;
    }
    if (!behind_ && data.AppendRecord(MeasurementStore::GetLastStored())) {
        return NewestTaken::Appended;
    }
    return NewestTaken::ReadAgain;
}
