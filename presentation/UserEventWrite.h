#pragma once

#include <string>

class MeasRecord;

// Writes the user event of the record's measurement as one change of the open task: an empty
// text deletes the user event at that time, any other text writes it (type 0, value 0.0),
// replacing one already there. A failure is shown and nothing is stored; the result tells
// whether the change was stored.
bool StoreUserEvent(const MeasRecord& record, const std::string& text);
