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
    transaction.QueueRecord(record);
}

void SampleQueryHelper::RetryQuery(int expectedState) {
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
