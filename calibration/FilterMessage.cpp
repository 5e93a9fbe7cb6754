/*
 * Shows a loaded string with a gas filter's letter filled in.
 */
#include "FilterMessage.h"

#include "CalibrationMessages.h"
#include "Messages.h"
#include "TextTable.h"

void ShowFilterMessage(int stringId, int filter) {
    ShowMessageText(WithFilterLetter(LoadStringText(stringId), FilterLetter(filter)));
}
