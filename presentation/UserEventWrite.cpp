/*
 * Writes or deletes one user event inside a TaskChange, turning every failure into a shown message
 * and a false result.
 */
#include "UserEventWrite.h"

#include "DbException.h"
#include "MeasRecord.h"
#include "Messages.h"
#include "TaskChange.h"
#include "TaskRecordsets.h"

#include <optional>

bool StoreUserEvent(const MeasRecord& record, const std::string& text) {
    const std::string what = "writing the user event of measurement " + std::to_string(record.GetNumber());
    std::optional<TaskChange> change;
    try {
        // Made inside the try so that a failing TaskChange is caught; then no change exists and
        // the message is shown here.
        change.emplace(what);
        CORecEvent events;
        events.m_strFilter = "1 = 0"; // nothing to read until the write
        events.OpenOnTaskConnection(CRecordset::dynaset);
        if (text.empty()) {
            if (!events.DeleteUserEvent(record)) {
                throw CDBException("the user event could not be deleted");
            }
        } else {
            events.StoreEventText(record.GetTime(), text, EventUser, 0.0f);
        }
    } catch (const CException& e) {
        if (!change) {
            ShowMessageText(what + ": " + e.GetErrorMessage());
            return false;
        }
        change->Fail(e);
    }
    // A failed commit is shown only by the outermost change, leaving nested ones to their caller.
    if (!change->Commit()) {
        if (change->IsOutermost()) {
            ShowMessageText(change->FailureText());
        }
        return false;
    }
    return true;
}
