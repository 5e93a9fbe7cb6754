#pragma once

class WindowData;
class WindowSettings;

// What a following window did with the newest stored measurement.
enum class NewestTaken {
    Appended,  // it joined the kept records, which now hold the range again
    ReadAgain, // the kept records could not take it: the range must be read again
    Behind,    // the connection was busy handing out records: nothing read yet
};

// The part a graphic or numeric window plays while it follows a running sequence: on each new
// measurement the range end moves to the newest one, and the newest stored record (with every
// event stored for it) joins the kept records when it follows the last of them. A window that
// could not take a measurement (the connection busy) reads its whole range at the next one.
class NewestRecordFollower {
public:
    NewestTaken TakeNewest(WindowSettings& settings, WindowData& data, bool connectionBusy);
    // The range was read again: nothing is missing any more.
    void RangeRead() { behind_ = false; }

private:
    bool behind_ = false;
};
