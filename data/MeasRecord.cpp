/*
 * MeasEvent keeps its value as a raw 32-bit word, so float values, filter indices and character
 * codes share it. MeasRecord fills the value slots by the program-wide number of slots in use. The
 * event texts of monitor events are built from fixed patterns, with the filter letter put in.
 */
#include "MeasRecord.h"

#include "DbTime.h"

#include <atomic>
#include <cstdio>

namespace {

// Shared by all records. A record made before SetSlotsInUse keeps the fill of the count that was
// in force then.
std::atomic<int> slotsInUse{6};

// The system's texts of the events the monitor reports (string table ids 221, 218, 224, 225).
constexpr const char* PowerFailureText = "Gas monitor power failure";
constexpr const char* MonitorWarningText = "Gas monitor warning";
constexpr const char* NotComputableText = "Unable to calculate gas concentration on filter %c";
constexpr const char* FilterAlignmentText = "Filter alignment error on filter %c";

// Indices 0 to 4 give 'A' to 'E' (2 gives 'C'), and 5 gives 'W'.
char FilterLetter(int index) {
    return index == 5 ? 'W' : static_cast<char>('A' + index);
}

std::string WithFilterLetter(const char* pattern, int index) {
    std::string text = pattern;
    const auto marker = text.find("%c");
    // The two characters "%c" give way to the one letter: "...on filter %c" with index 1 becomes
    // "...on filter B".
    text.replace(marker, 2, 1, FilterLetter(index));
    return text;
}

void RemoveTrailingBlanks(std::string& text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
}

} // namespace

// bit_cast keeps the exact bits, so two events holding NoValue still compare equal with the
// defaulted ==.
MeasEvent::MeasEvent(int type, std::string text, float value)
    : type_(type), value_(std::bit_cast<std::uint32_t>(value)), text_(std::move(text)) {}

void MeasRecord::SetSlotsInUse(int count) {
    slotsInUse = count;
}

int MeasRecord::SlotsInUse() {
    return slotsInUse;
}

MeasRecord::MeasRecord() {
    for (int slot = 0; slot < SlotCount; ++slot) {
        // With 6 slots in use, slots 0 to 5 start at 0.0 and slot 6 holds NoValue.
        values_[static_cast<std::size_t>(slot)] = slot < SlotsInUse() ? 0.0f : NoValue;
    }
}

bool MeasRecord::HasEvent(int type) const {
    for (const MeasEvent& event : events_) {
        if (event.GetEventType() == type) {
            return true;
        }
    }
    return false;
}

std::string MeasRecord::GetTimeText() const {
    return FormatLocalTime(time_, "%y-%m-%d %X");
}

std::string MeasRecord::GetNumberText() const {
    return std::to_string(number_);
}

// The built text overwrites the event's own text, so the event is changed. For other types, only
// the trailing blanks of the stored text are cut.
const std::string& GetEventText(MeasEvent& event) {
    switch (event.GetEventType()) {
    case EventPowerFailure:
        event.SetEventText(PowerFailureText);
        break;
    case EventMonitorWarning:
        event.SetEventText(MonitorWarningText);
        break;
    case EventNotComputable:
        event.SetEventText(WithFilterLetter(NotComputableText, event.GetFilterIndex()));
        break;
    case EventFilterAlignment:
        event.SetEventText(WithFilterLetter(FilterAlignmentText, event.GetFilterIndex()));
        break;
    default: {
        std::string text = event.GetText();
        RemoveTrailingBlanks(text);
        event.SetEventText(std::move(text));
        break;
    }
    }
    return event.GetText();
}

// Only the first user event is read; any later ones are ignored.
std::string GetUserEventText(MeasRecord& record) {
    for (MeasEvent& event : record.Events()) {
        if (event.GetEventType() == EventUser) {
            return GetEventText(event);
        }
    }
    return "";
}
