/*
 * Counts the finished steps of a command transaction under its lock and derives the percentage
 * that the GUI thread reads.
 */
#include "ProgressTransaction.h"

namespace {
// Integer percentage, 0 for an empty total; 3 of 7 commands gives 42.
int PercentOf(int done, int total) {
    return total > 0 ? done * 100 / total : 0;
}
} // namespace

void ProgressTransaction::Start() {
    const Lock lock = TakeLock();
    CommandTransaction::Start();
    total_ = CommandCount();
    lastPercent_ = 0;
    reporting_ = 1;
    done_ = 0;
}

void ProgressTransaction::Step() {
    CommandTransaction::Step();
    const Lock lock = TakeLock();
    if (state_ != Queued) {
        return;
    }
    ++done_;
    // With 200 commands, the fourth step reaches 2% and notifies; later steps stay silent until
    // GetPercent is called.
    if (reporting_ && PercentOf(done_, total_) >= lastPercent_ + 2) {
        reporting_ = 0;
        NotifyGui();
    }
}

int ProgressTransaction::GetPercent() {
    const Lock lock = TakeLock();
    lastPercent_ = PercentOf(done_, total_);
    reporting_ = 1;
    return lastPercent_;
}

void ProgressTransaction::SetProgressCounts(int total, int done) {
    const Lock lock = TakeLock();
    total_ = total;
    done_ = done;
}
