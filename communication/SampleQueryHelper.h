#pragma once

#include "MeasRecord.h"

#include <chrono>
#include <functional>
#include <vector>

class MonitorProtocol;
class SequenceTransactionBase;

// The monitor model's helper of the sampling pass: the answer to the service-request query
// of the pass (its flag word) decides, when the later commands of the pass run, whether a
// sample is read. It also waits for the execution state after a start or a stop.
class SampleQueryHelper {
public:
    static constexpr int RetryQueries = 10;
    static constexpr std::chrono::milliseconds DefaultRetryPause{2000};

    // retryPause: the pause between two execution-state queries (tests pass a shorter one).
    explicit SampleQueryHelper(MonitorProtocol& protocol,
                               std::chrono::milliseconds retryPause = DefaultRetryPause);

    // The result location of QueryServiceRequestMemory(1).
    int& FlagWord() { return flagWord_; }

    // QueryServiceRequest(n) when bit 0 of the flag word is set.
    void QueryServiceRequestIfFlagged(int n);
    // When bit 0 of the flag word is set: reads a sample, dated by the PC's clock at the moment
    // the line is read, and queues a copy at the head of the transaction's received records.
    void ReadSampleIntoQueue(SequenceTransactionBase& transaction);
    // Queries the execution state until it is the expected one: at most ten queries with a
    // pause before each repeat; then TryAgainException.
    void RetryQuery(int expectedState);
    // Before a start: reads and drops the samples the monitor holds ready, made before the
    // sequence's settings reached it (a monitor left measuring when a sequence was given up keeps
    // its last one). readSample reads one sample line as the sampling pass does. At most ten. What
    // such a sample reported of the monitor itself (a power failure, a warning) is not lost: it goes
    // with the next sample read into a queue.
    void DiscardReadySamples(const std::function<void(MeasRecord&)>& readSample);

private:
    bool Flagged() const { return (flagWord_ & 1) != 0; }

    MonitorProtocol& protocol_;
    int flagWord_ = 0;
    std::vector<MeasEvent> carried_; // the monitor's events of samples dropped before a start
    std::chrono::milliseconds retryPause_;
};
