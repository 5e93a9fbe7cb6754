#pragma once

#include "FieldEdit.h"

#include <cstdint>
#include <optional>

class DataExchange;

// A length of time in whole minutes, shown "DD:HH:MM" (with days) or "HH:MM" (without). Up and
// Down step the field under the caret: Up without an upper bound (the value is written back
// normalised), Down only a field above 0, where minutes at 0 borrow from a non-zero hour field.
class CIntervalEdit : public FieldEdit {
public:
    explicit CIntervalEdit(bool withDays, QWidget* parent = nullptr);

    bool WithDays() const { return withDays_; }

    void SetInterval(std::int64_t seconds);
    // D x 86400 + H x 3600 + M x 60 seconds of the text; 0 when it does not parse.
    std::int64_t GetInterval() const;
    // Saving direction: the text must give its numbers (else "Please enter a valid interval
    // (DD:HH:MM)" or "(HH:MM)") and its seconds must lie within the bounds (else the message
    // with the bounds written as the text shows them); then the exchange fails on the edit.
    void ValidateInterval(DataExchange& dx, std::int64_t minSeconds, std::int64_t maxSeconds);

    // Wide enough for the whole text however little room its layout has.
    QSize minimumSizeHint() const override;

    void Up() override { Step(+1); }
    void Down() override { Step(-1); }

    // The fields of the text: days (0 without days), hours, minutes.
    std::optional<std::array<int, 3>> Fields() const;
    static QString IntervalText(std::int64_t seconds, bool withDays);

private:
    void Step(int direction);

    bool withDays_;
};
