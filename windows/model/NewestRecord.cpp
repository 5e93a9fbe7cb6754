/*
 * Decides, on each refresh of a following window, whether the newest stored record can be appended
 * to the kept records or the range must be read again. It compares the newest measurement number
 * and the store's late-store count with those seen on the previous call. RangeRead resets both
 * markers after a full read.
 */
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
    // Cursors both at 0 count as never set, and they stay so.
    if (settings.GetCursorFrom() == 0 && settings.GetCursorTo() == 0) {
        return false;
    }
    return GetModalEditFlag() == 0 || CursorSourceInstance().GetCursorSource() != &window;
}

} // namespace

NewestTaken NewestRecordFollower::TakeNewest(WindowDefinition& window, WindowData& data,
                                             bool connectionBusy) {
    WindowSettings& settings = window.Settings();
    const NewestMeasurement newest = GetWindowChannelForm().Newest();
    // A new measurement is recognised by its number alone.
    const bool newMeasurement = newest.number != lastNewest_;
    lastNewest_ = newest.number;
    if (newMeasurement) {
        if (CursorsMoveOn(window)) {
            settings.ShiftCursors();
        }
        settings.MoveRangeEnd(newest.time, newest.number);
    }
    const std::uint64_t lateStores = GetMeasurementStore().LateStoreCount();
    const bool storedLate = lateStores != lateStores_;
    lateStores_ = lateStores;
    // The counters are taken even when busy; behind_ then forces a full read, which also covers a
    // late store seen now.
    if (connectionBusy) {
        behind_ = true;
        return NewestTaken::Behind;
    }
    // A false result from AppendRecord also falls through to ReadAgain.
    if (!behind_ && !storedLate && newMeasurement && data.AppendRecord(MeasurementStore::GetLastStored())) {
        return NewestTaken::Appended;
    }
    return NewestTaken::ReadAgain;
}

void NewestRecordFollower::RangeRead() {
    behind_ = false;
    lateStores_ = GetMeasurementStore().LateStoreCount();
}

bool NewestRecordFollower::StoredLateSinceRead() const {
    return GetMeasurementStore().LateStoreCount() != lateStores_;
}
