/*
 * Gates the sampling pass's per-sample steps on one flag word: QueryServiceRequestMemory(1) writes
 * it, either through FlagWord or inside DiscardReadySamples, and its bit 0 then decides the
 * service-request query and the sample read. Power-failure and warning events of discarded samples
 * wait in carried_ until the next queued sample takes them.
 */
#include "SampleQueryHelper.h"

#include "Exceptions.h"
#include "MeasRecord.h"
#include "MonitorProtocol.h"
#include "SequenceTransactionBase.h"

#include <thread>

SampleQueryHelper::SampleQueryHelper(MonitorProtocol& protocol, std::chrono::milliseconds retryPause)
    : protocol_(protocol), retryPause_(retryPause) {}

void SampleQueryHelper::QueryServiceRequestIfFlagged(int n) {
    if (Flagged()) {
        protocol_.QueryServiceRequest(n);
    }
}

void SampleQueryHelper::ReadSampleIntoQueue(SequenceTransactionBase& transaction) {
    if (!Flagged()) {
        return;
    }
    MeasRecord record;
    // Dated by the PC's clock as the line is read: a sequence may run for days, across month
    // and year ends.
    protocol_.ReadSample(record);
    // Carried events go before the sample's own and are then cleared, so each is delivered once.
    if (!carried_.empty()) {
        record.Events().insert(record.Events().begin(), carried_.begin(), carried_.end());
        carried_.clear();
    }
    transaction.QueueRecord(record);
}

void SampleQueryHelper::RetryQuery(int expectedState) {
    // query counts from 1, so the tenth mismatch throws without a pause: nine pauses at most, 18 s
    // with the default.
    for (int query = 1;; ++query) {
        int state = -1;
        protocol_.QueryExecutionState(state);
        if (state == expectedState) {
            return;
        }
        if (query == RetryQueries) {
            throw TryAgainException();
        }
        std::this_thread::sleep_for(retryPause_);
    }
}

void SampleQueryHelper::DiscardReadySamples(const std::function<void(MeasRecord&)>& readSample) {
    // Each iteration refreshes flagWord_ first; the loop ends as soon as bit 0 is clear, or after
    // ten samples have been read.
    for (int read = 0; read < RetryQueries; ++read) {
        protocol_.QueryServiceRequestMemory(1, flagWord_);
        if (!Flagged()) {
            return;
        }
        protocol_.QueryServiceRequest(1);
        MeasRecord dropped;
        readSample(dropped);
        // Only power-failure and monitor-warning events are kept; the values and other events of
        // the dropped sample are lost.
        for (const MeasEvent& event : dropped.Events()) {
            if (event.GetEventType() == EventPowerFailure || event.GetEventType() == EventMonitorWarning) {
                carried_.push_back(event);
            }
        }
    }
}
