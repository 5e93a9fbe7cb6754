#pragma once

#include "CommandTransaction.h"

// A command transaction that tells the GUI thread how far it has got: after a step it notifies
// the GUI when the percentage of commands done has grown by at least 2 since the GUI last read
// it with GetPercent, and only once the GUI has read the previous percentage. So a transaction
// of any length notifies at most 50 times besides its final completion.
class ProgressTransaction : public CommandTransaction {
public:
    using CommandTransaction::CommandTransaction;

    void Start() override;
    void Step() override;

    // GUI thread: the percentage of commands done; reading it allows the next notification.
    int GetPercent();

protected:
    // Under the lock: the counts the percentage is taken from, for a transaction that runs
    // more than one list.
    void SetProgressCounts(int total, int done);

private:
    // Guarded by the lock.
    int total_ = 0;
    int done_ = 0;
    int lastPercent_ = 0;
    int reporting_ = 0;
};
