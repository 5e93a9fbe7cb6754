#include "TaskSequenceSpans.h"

#include "ClockPasses.h"
#include "DbException.h"
#include "OdbcTime.h"
#include "QueryWithReconnect.h"
#include "SequenceHelpers.h"

#include <algorithm>
#include <string>

namespace {

// The first row of the filter, when there is one and it can be read.
std::optional<SequenceSpan> FirstRow(const std::string& filter) {
    try {
        CORecSequenceSpan rows;
        rows.m_strFilter = filter;
        QueryWithReconnect(rows, CRecordset::snapshot);
        if (!rows.IsEOF()) {
            return rows.Row();
        }
    } catch (const CException&) {
    }
    return std::nullopt;
}

// Whether [Meas] holds a measurement numbered above the number.
bool MeasuredAbove(std::int32_t number) {
    try {
        CORecMeas meas;
        meas.m_strFilter = "[MeasNo] > " + std::to_string(number);
        QueryWithReconnect(meas, CRecordset::snapshot);
        return !meas.IsEOF();
    } catch (const CException&) {
        // Unreadable: the row is kept rather than a recorded sequence hidden.
        return true;
    }
}

// The span with the instants its first and last measurement were measured at: a time stored in
// the hour the clock repeats reads as its first pass.
SequenceSpan MeasuredSpan(SequenceSpan span, ClockPasses& passes) {
    if (span.startNum > 0) {
        span.startTime = passes.MeasuredAt(span.startTime, span.startNum);
    }
    if (span.stopNum > 0) {
        span.stopTime = passes.MeasuredAt(span.stopTime, span.stopNum);
    }
    return span;
}

} // namespace

void CORecSequenceSpan::DoFieldExchange(CFieldExchange& fx) {
    ExchangeSequenceSpan(fx, row_);
}

namespace TaskSequenceSpans {

std::vector<SequenceSpan> ListRecorded() {
    std::vector<SequenceSpan> rows;
    try {
        CORecSequenceSpan sequences;
        QueryWithReconnect(sequences, CRecordset::snapshot);
        for (; !sequences.IsEOF(); sequences.MoveNext()) {
            rows.push_back(sequences.Row());
        }
    } catch (const CException&) {
        // the listing ends here
    }
    std::vector<SequenceSpan> recorded;
    ClockPasses passes;
    std::int32_t highest = 0; // the last measurement of the sequences before the row
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SequenceSpan& row = rows[i];
        const bool ownNumbers = row.stopNum > highest;
        const bool last = i + 1 == rows.size();
        if (ownNumbers || (last && MeasuredAbove(highest))) {
            recorded.push_back(MeasuredSpan(row, passes));
        }
        highest = std::max(highest, row.stopNum);
    }
    return recorded;
}

std::optional<SequenceSpan> GoToSequence(int n) {
    if (n < 1) {
        return std::nullopt;
    }
    try {
        CORecSequenceSpan sequences;
        QueryWithReconnect(sequences, CRecordset::snapshot);
        for (int row = 1; row < n && !sequences.IsEOF(); ++row) {
            sequences.MoveNext();
        }
        if (!sequences.IsEOF()) {
            ClockPasses passes;
            return MeasuredSpan(sequences.Row(), passes);
        }
    } catch (const CException&) {
    }
    return std::nullopt;
}

std::optional<SequenceSpan> FindSequenceByTimes(std::time_t start, std::time_t stop) {
    return FirstRow("[StartTime] = " + FormatOdbcTime(start) + " AND [StopTime] = " + FormatOdbcTime(stop));
}

std::optional<SequenceSpan> FindSequenceByNumbers(std::int32_t first, std::int32_t last) {
    return FirstRow("[StartNum] = " + std::to_string(first) + " AND [StopNum] = " + std::to_string(last));
}

} // namespace TaskSequenceSpans
