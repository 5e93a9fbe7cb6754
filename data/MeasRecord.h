#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The no-value marker: the float 3.4e38 (bits 0x7F7FC99E) stands in any slot without a value.
inline constexpr float NoValue = std::bit_cast<float>(std::uint32_t{0x7F7FC99E});

// Event types as stored in [Event].EventType.
enum MeasEventType {
    EventUser = 0,
    EventNewAirPressure = 1,
    EventAlarm = 2,
    EventMark = 3,
    EventSequenceStarted = 5,
    EventSequenceStopped = 6,
    EventPowerFailure = 7,
    EventMonitorWarning = 8,
    EventNotComputable = 9,
    EventFilterAlignment = 10,
};

// One event of a measurement: a type, a 32-bit value word (a float value, a filter index held
// as a float, or a character code held as an integer) and a text.
class MeasEvent {
public:
    MeasEvent() = default;
    MeasEvent(int type, std::string text, float value);

    int GetEventType() const { return type_; }
    void SetEventType(int type) { type_ = type; }
    const std::string& GetText() const { return text_; }
    void SetEventText(std::string text) { text_ = std::move(text); }

    float GetEventValue() const { return std::bit_cast<float>(value_); }
    void SetEventValue(float value) { value_ = std::bit_cast<std::uint32_t>(value); }
    std::uint32_t GetValueWord() const { return value_; }
    void SetValueWord(std::uint32_t word) { value_ = word; }

    void SetFilterIndex(int index) { SetEventValue(static_cast<float>(index)); }
    int GetFilterIndex() const { return static_cast<int>(GetEventValue()); }
    char GetMarkChar() const { return static_cast<char>(value_ & 0xFF); }

    friend bool operator==(const MeasEvent&, const MeasEvent&) = default;

private:
    int type_ = 0;
    std::uint32_t value_ = 0;
    std::string text_;
};

// One measurement: time, measurement number (0 = none), seven value slots (filters A to E,
// W, and the calibration program's temperature) and the events in arrival order.
class MeasRecord {
public:
    static constexpr int SlotCount = 7;

    // The number of slots in use is fixed per program: 6, or 7 in the calibration program.
    // Slots in use start at 0.0, the others hold NoValue.
    static void SetSlotsInUse(int count);
    static int SlotsInUse();

    MeasRecord();

    std::time_t GetTime() const { return time_; }
    void SetTime(std::time_t time) { time_ = time; }
    std::int32_t GetNumber() const { return number_; }
    void SetNumber(std::int32_t number) { number_ = number; }
    bool HasNumber() const { return number_ != 0; }

    float GetFilterValue(int index) const { return values_.at(static_cast<std::size_t>(index)); }
    void SetFilterValue(int index, float value) { values_.at(static_cast<std::size_t>(index)) = value; }

    std::vector<MeasEvent>& Events() { return events_; }
    const std::vector<MeasEvent>& Events() const { return events_; }
    void AddEvent(MeasEvent event) { events_.push_back(std::move(event)); }
    bool HasEvent(int type) const;

    std::string GetTimeText() const;   // "%y-%m-%d %X"
    std::string GetNumberText() const; // "%d"

private:
    std::time_t time_ = 0;
    std::int32_t number_ = 0;
    std::array<float, SlotCount> values_{};
    std::vector<MeasEvent> events_;
};

// The text under which an event is shown and stored; the built text also replaces the
// event's own text.
const std::string& GetEventText(MeasEvent& event);
// The text of the record's first user event, or "".
std::string GetUserEventText(MeasRecord& record);
