#pragma once

#include "SpinEdit.h"

class DataExchange;

// A whole number between a minimum and a maximum, optionally with an excluded range inside
// (the tube flushing time: 0 or 3-120). Up and Down step by one, jumping over the excluded range.
class CIntEdit : public SpinEdit {
public:
    // messageId: the message of a value out of range, filled with the minimum and the maximum.
    explicit CIntEdit(int messageId, QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    void SetExcludedRange(int start, int end);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

    void SetInt(int value);
    // The value of the text; none when it is not a whole number within the int range.
    std::optional<int> ReadInt() const;
    int GetInt() const { return ReadInt().value_or(0); }
    // Saving direction: "Please enter a valid number" for a text that is not a number, the
    // construction's message for a value outside the range or inside the excluded range; then
    // the exchange fails on the edit.
    void ValidateInt(DataExchange& dx);

    void Up() override;
    void Down() override;

private:
    bool IsExcluded(int value) const { return value >= excludedStart_ && value <= excludedEnd_; }

    int minimum_ = 0;
    int maximum_ = 10000;
    int messageId_;
    int excludedStart_ = 0;
    int excludedEnd_ = -1;
};
