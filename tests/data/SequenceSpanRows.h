#pragma once

#include "SequenceHelpers.h"
#include "TaskRecordsets.h"
#include "TaskSequenceSpans.h"

#include <vector>

// Replaces the [Sequence] rows of the open task by rows holding only the given spans.
inline void WriteSequenceSpans(const std::vector<SequenceSpan>& spans) {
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
