#pragma once

#include <cstdint>

class WindowData;
class WindowDefinition;

// What a following window did with the newest stored measurement.
enum class NewestTaken {
    Appended,  // it joined the kept records, which now hold the range again
    ReadAgain, // the kept records could not take it: the range must be read again
    Behind,    // the connection was busy handing out records: nothing read yet
};

// The part a graphic or numeric window plays while it follows a running sequence. On each new
// measurement its two cursors move on by one measurement, so that they keep marking the same
// stretch behind the newest measurement, and the range end moves to the newest one; the newest
// stored record (with every event stored for it) then joins the kept records when it follows the
// last of them. A window that could not take a measurement (the connection busy) reads its whole
// range at the next one, and so does a window when records were stored late (the database took
// them after the window had been told of them): told of them without a new measurement, it moves
// neither its cursors nor its range end.
//
// The cursors stay where they are while a modal dialog reads them (the modal-edit flag set and
// the window the cursor source), and cursors that were never set stay unset.
class NewestRecordFollower {
public:
    NewestTaken TakeNewest(WindowDefinition& window, WindowData& data, bool connectionBusy);
    // The range was read again: nothing is missing any more.
    void RangeRead();
    // Whether measurements were stored late since the range was last read.
    bool StoredLateSinceRead() const;
    // Whether the window was told of measurements it could not read yet (the connection busy):
    // it followed them, and reads its range at the next one.
    bool IsBehind() const { return behind_; }

private:
    bool behind_ = false;
    std::int32_t lastNewest_ = 0;  // the number of the newest measurement taken
    std::uint64_t lateStores_ = 0; // the store's count of late stores when the range was read
};
