/*
 * Collects the window, control and data string ids that the windows load, adding the slope text
 * only when the channel form shows a slope. Ids equal to 0 are dropped after the list is built, so
 * an unset id adds nothing.
 */
#include "WindowTexts.h"

#include "ControlStringIds.h"
#include "DataStringIds.h"
#include "WindowChannelForm.h"
#include "WindowStringIds.h"

std::vector<int> LoadedWindowStringIds() {
    const WindowStringIds& window = GetWindowStringIds();
    const ControlStringIds& controls = GetControlStringIds();
    std::vector<int> ids = {window.unableToOpenWindow,
                            window.legalInterval,
                            window.cursorPosition,
                            window.cursorValue,
                            window.leftCursor,
                            window.minimum,
                            window.unableToFindSequence,
                            window.selectAlarm,
                            window.confirmActiveAlarm,
                            window.skippedTime,
                            controls.intervalBetweenDays,
                            controls.validIntervalDays,
                            controls.validNumber,
                            controls.numberBetween,
                            controls.validTime,
                            GetDataStringIds().databaseError};
    if (GetWindowChannelForm().ShowsSlope()) {
        ids.push_back(window.slope);
    }
    // Every 0 is removed, not only the first, so {5, 0, 7, 0} becomes {5, 7}.
    std::erase(ids, 0);
    return ids;
}
