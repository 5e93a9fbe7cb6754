#include "NewestRecord.h"

#include "CursorSource.h"
#include "MeasurementStore.h"
#include "ModalEditFlag.h"
#include "WindowChannelForm.h"
#include "WindowData.h"
#include "WindowDefinition.h"

namespace {

// Whether the window's cursors move on with a new measurement.
bool CursorsMoveOn(const WindowDefinition& window) {
    const WindowSettings& settings = window.Settings();
    if (settings.GetCursorFrom() == 0 && settings.GetCursorTo() == 0) {
        return false;
    }
    return GetModalEditFlag() == 0 || CursorSourceInstance().GetCursorSource() != &window;
}

} // namespace

NewestTaken NewestRecordFollower::TakeNewest(WindowDefinition& window, WindowData& data,
                                             bool connectionBusy) {
    WindowSettings& settings = window.Settings();
    if (CursorsMoveOn(window)) {
        settings.ShiftCursors();
    }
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
