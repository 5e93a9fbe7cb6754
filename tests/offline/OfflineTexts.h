/*
 * Gives the message texts of the logged-sequence upload, keyed by the numeric string ids the
 * program looks them up by; tests install the map as the string table so they can match messages
 * by text or by id.
 */
#pragma once

#include <map>
#include <string>

// The texts the upload of a logged sequence shows, under the offline program's numbers.
inline std::map<int, std::string> OfflineStrings() {
    // Ids 139, 228 and 231 are refusals that tests compare by id, and "%d" in 164 is filled with
    // the sequence number.
    return {{138, "Unable to create document"},
            {139, "Please select an item"},
            {148, "Database error"},
            {160, "Unable to open measurement task"},
            {161, "Uploading"},
            {164, "Sequence %d"},
            {165, "Measurement task stopped"},
            {166, "Measurement task started"},
            {194, "Retrieving Gas Monitor ID..."},
            {196, "Retrieving UA-numbers..."},
            {198, "Wrong Gas Monitor serial number"},
            {208, "A gasname in the Gas Monitor, do not match the selected gas"},
            {209, "A molecular weight in the Gas Monitor, do not match the molweight of the selected gas "},
            {210, "Uploading filter information..."},
            {211, "Unable to load configuration from the last filter info upload"},
            {219, "Uploading sequence settings..."},
            {220, "Uploading measurements..."},
            {228, "Aborting upload of measurements\nSequence in gas monitor is older than the last sequence "
                  "in the current task\nTry another task or create a new one"},
            {231, "Unable to upload sequence\nThe active bank for one of the filters is different from the "
                  "active bank in task"},
            {232, "Communication finished, updating task..."},
            {233, "Updating"},
            {57654, "Unable to reload gas info"}};
}
