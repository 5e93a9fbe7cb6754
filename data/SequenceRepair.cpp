#include "SequenceRepair.h"

#include "CFieldExchange.h"
#include "DbException.h"
#include "KillPoint.h"
#include "MeasRecord.h"
#include "OdbcTime.h"
#include "SystemDatabase.h"
#include "TaskRecordsets.h"
#include "TextTable.h"

#include <optional>
#include <string>

namespace {

struct StoredMeasurement {
    std::int32_t number = 0;
    std::time_t time = 0;
};

// The measurement the filter's subquery picks, if any.
std::optional<StoredMeasurement> MeasurementWhere(const std::string& numberQuery) {
    CORecMeas meas;
    meas.m_strFilter = "[MeasNo] = (" + numberQuery + ")";
    meas.OpenOnTaskConnection();
    if (meas.IsEOF()) {
        return std::nullopt;
    }
    return StoredMeasurement{meas.m_MeasNo, meas.m_MeasTime};
}

// The numbers of a [Sequence] row, columns that the measurement and the calibration tasks'
// sequences have alike.
struct SequenceNumbers {
    std::int32_t numCount = 0;
    std::int32_t stopNum = 0;
};

class SequenceNumbersRecordset final : public TaskRecordset {
public:
    std::string GetDefaultSQL() const override { return "[Sequence]"; }
    void DoFieldExchange(CFieldExchange& fx) override {
        fx.Long("NumCount", row.numCount);
        fx.Long("StopNum", row.stopNum);
    }
    SequenceNumbers row;
};

// The [Sequence] row numbered next below the given number, if any.
std::optional<SequenceNumbers> RowBefore(std::int32_t sequenceNumber) {
    SequenceNumbersRecordset set;
    set.m_strFilter = "[NumCount] = (SELECT MAX([NumCount]) FROM [Sequence] WHERE [NumCount] < " +
                      std::to_string(sequenceNumber) + ")";
    set.OpenOnTaskConnection();
    if (set.IsEOF()) {
        return std::nullopt;
    }
    return set.row;
}

// The last measurement number of the sequences before the given one: the records above it
// belong to this sequence or later ones.
std::int32_t LastNumberBefore(const std::optional<SequenceNumbers>& previous) {
    return previous ? previous->stopNum : 0;
}

std::optional<StoredMeasurement> FirstAfter(std::int32_t number) {
    return MeasurementWhere("SELECT MIN([MeasNo]) FROM [Meas] WHERE [MeasNo] > " + std::to_string(number));
}

std::optional<StoredMeasurement> LastStored() {
    return MeasurementWhere("SELECT MAX([MeasNo]) FROM [Meas]");
}

bool HasEventAt(std::time_t time, int type) {
    CORecEvent events;
    events.m_strFilter =
        "[EventTime] = " + FormatOdbcTime(time) + " AND [EventType] = " + std::to_string(type);
    events.Open();
    return !events.IsEOF();
}

void WriteEventIfMissing(std::time_t time, int type, int textId) {
    if (HasEventAt(time, type)) {
        return;
    }
    CORecEvent events;
    events.SetDatabase(GetSystemDatabase().TaskConnection());
    events.StoreEventText(time, LoadStringText(textId), type, 0.0f, true);
}

} // namespace

void RepairInterruptedSequence(SequenceRepairTarget& sequence, int stoppedTextId, int startedTextId) {
    const std::optional<SequenceNumbers> previous = RowBefore(sequence.GetSequenceNumber());
    const std::optional<StoredMeasurement> first = FirstAfter(LastNumberBefore(previous));
    if (!first) {
        // The current sequence holds no measurement: it was never started, or it is the empty row
        // appended when the one before it stopped, whose stop event may still be missing.
        if (previous && previous->stopNum > LastNumberBefore(RowBefore(previous->numCount))) {
            const std::optional<StoredMeasurement> lastOfPrevious =
                MeasurementWhere(std::to_string(previous->stopNum));
            if (lastOfPrevious) {
                WriteEventIfMissing(lastOfPrevious->time, EventSequenceStopped, stoppedTextId);
            }
        }
        return;
    }
    const std::optional<StoredMeasurement> last = LastStored();
    WriteEventIfMissing(first->time, EventSequenceStarted, startedTextId);
    WriteEventIfMissing(last->time, EventSequenceStopped, stoppedTextId);
    sequence.SetFirstMeasNo(first->number);
    sequence.SetFirstMeasTime(first->time);
    sequence.SetLastMeasNo(last->number);
    sequence.SetLastMeasTime(last->time);
    KillPoint("repair-events");
    sequence.SaveSequence();
    KillPoint("repair-saved");
    sequence.AppendSequence();
}
