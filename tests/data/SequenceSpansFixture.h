#pragma once

#include "SequenceFixture.h"
#include "SequenceHelpers.h"
#include "TaskRecordsets.h"
#include "TaskSequenceSpans.h"

#include <string>
#include <vector>

// A measurement task whose [Sequence] rows the test writes, and whose measurements are one
// minute apart from 10:00 on 1 May 2024, ten to a sequence: sequence n measured the numbers
// 10n - 9 to 10n.
class SequenceSpansFixture : public SequenceFixture {
protected:
    static std::time_t TimeOf(std::int32_t number) { return At("2024-05-01 10:00:00") + (number - 1) * 60; }

    static SequenceSpan Recorded(std::int32_t sequence) {
        const std::int32_t first = (sequence - 1) * 10 + 1;
        return {sequence, "Sequence " + std::to_string(sequence), TimeOf(first), TimeOf(first + 9), first,
                first + 9};
    }
    // The row appended when sequence n - 1 stopped: its numbers, times after it.
    static SequenceSpan Prepared(std::int32_t sequence) {
        return Repeating(Recorded(sequence - 1), sequence);
    }
    // Row n repeating the numbers of the row before it, with times after it.
    static SequenceSpan Repeating(const SequenceSpan& before, std::int32_t sequence) {
        return {sequence,
                "Sequence " + std::to_string(sequence),
                before.stopTime + 60,
                before.stopTime + 120,
                before.startNum,
                before.stopNum};
    }
    // The span as row n.
    static SequenceSpan Renumbered(SequenceSpan span, std::int32_t sequence) {
        span.numCount = sequence;
        span.name = "Sequence " + std::to_string(sequence);
        return span;
    }

    // Measurements first to last at their times, without values.
    static void AddMeasurements(std::int32_t first, std::int32_t last) {
        CORecMeas meas;
        meas.Open(CRecordset::dynaset);
        for (std::int32_t n = first; n <= last; ++n) {
            meas.AddNew();
            meas.m_MeasTime = TimeOf(n);
            meas.m_MeasNo = n;
            meas.m_FilterValues.fill(NoValue);
            meas.Update();
        }
    }

    // Replaces the [Sequence] rows of the task by rows holding only the given spans.
    static void WriteSequenceSpans(const std::vector<SequenceSpan>& spans) {
        class SpanRows : public TaskRecordset {
        public:
            std::string GetDefaultSQL() const override { return "[Sequence]"; }
            void DoFieldExchange(CFieldExchange& fx) override { ExchangeSequenceSpan(fx, row); }
            SequenceSpan row;
        };
        SpanRows rows;
        rows.Open(CRecordset::dynaset);
        while (!rows.IsEOF()) {
            rows.Delete();
            rows.MoveNext();
        }
        for (const SequenceSpan& span : spans) {
            rows.AddNew();
            rows.row = span;
            rows.Update();
        }
    }
};
