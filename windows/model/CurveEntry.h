#pragma once

#include "Units.h"

#include <cstdint>
#include <string>

class SequenceSettings;
class WindowSettings;

// The results of the last load of a window for one curve: the valid values between the cursors.
// A double that could not be computed holds NotComputed.
struct CurveStatistics {
    static constexpr double NotComputed = 1e34;

    std::int32_t count = 0;
    double maximum = NotComputed;
    double minimum = NotComputed;
    double average = NotComputed;
    double stdDev = NotComputed;
    double slope = NotComputed;
};

// One curve of a graphic window or one column of a numeric window: its axis, filter, unit, pen
// style and colour, the sequence settings its gas name is looked up in, and the statistics of the
// last load. The owner and sequence-settings references are not owned.
class CurveEntry {
public:
    static constexpr std::uint8_t NotPlaced = 255;
    static constexpr std::uint8_t UserColorNum = 7;

    // Axis not placed, filter A, the program's first unit (the gas-concentration unit setting in
    // the measurement form), solid, colour 0.
    CurveEntry();
    // Copies the stored fields and both references, not the statistics.
    CurveEntry(const CurveEntry& other);
    CurveEntry& operator=(const CurveEntry& other);

    void SetContext(const SequenceSettings* sequence, const WindowSettings* owner);
    const SequenceSettings* GetSequenceSettings() const { return sequence_; }
    const WindowSettings* GetOwner() const { return owner_; }

    void SetAxis(int pos) { pos_ = static_cast<std::uint8_t>(pos); }
    int GetAxis() const { return pos_; }
    void SetFilter(int filter) { filter_ = static_cast<std::uint8_t>(filter); }
    int GetFilter() const { return filter_; }
    void SetUnit(UnitCode unit) { unit_ = static_cast<std::uint8_t>(unit); }
    UnitCode GetUnit() const { return unit_; }
    void SetPenStyle(int style) { penStyle_ = static_cast<std::uint8_t>(style); }
    int GetPenStyle() const { return penStyle_; }
    void SetColorNum(int number) { colorNum_ = static_cast<std::uint8_t>(number); }
    int GetColorNum() const { return colorNum_; }
    // Sets colour number 7 and the colour (0xBBGGRR).
    void SetUserColor(std::uint32_t rgb);
    std::uint32_t GetUserColor() const { return userColor_; }
    // The colour (0xBBGGRR) of the colour number; number 7 gives the user colour.
    std::uint32_t GetColor() const;

    // 'A'-'E' for filters 0-4, 'W' for 5, 'Z' for anything else.
    char GetFilterLetter() const;
    std::string GetCurveGasName() const;
    // The curve's name in legends, column headings and curve lists, by the program's channel form.
    std::string GetCurveLabel() const;
    // The program's channel form decides (the measurement form: filters A-E take the
    // gas-concentration unit setting, W the humidity unit setting).
    void SetDefaultUnit();
    std::string GetUnitText() const;

    bool HasSamples() const { return statistics_.count != 0; }
    void SetSampleCount(std::int32_t count) { statistics_.count = count; }
    std::int32_t GetSampleCount() const { return statistics_.count; }
    void SetMaximum(double value) { statistics_.maximum = value; }
    double GetMaximum() const { return statistics_.maximum; }
    void SetMinimum(double value) { statistics_.minimum = value; }
    double GetMinimum() const { return statistics_.minimum; }
    void SetAverage(double value) { statistics_.average = value; }
    double GetAverage() const { return statistics_.average; }
    void SetStdDev(double value) { statistics_.stdDev = value; }
    double GetStdDev() const { return statistics_.stdDev; }
    void SetSlope(double value) { statistics_.slope = value; }
    const CurveStatistics& Statistics() const { return statistics_; }

private:
    std::uint8_t pos_ = NotPlaced;
    std::uint8_t filter_ = 0;
    std::uint8_t unit_ = 0;
    std::uint8_t penStyle_ = 0;
    std::uint8_t colorNum_ = 0;
    std::uint32_t userColor_ = 0;
    const WindowSettings* owner_ = nullptr;
    const SequenceSettings* sequence_ = nullptr;
    CurveStatistics statistics_;
};
