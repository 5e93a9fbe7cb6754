#pragma once

#include "SpinEdit.h"

#include <optional>

class DataExchange;

// A decimal number between a minimum and a maximum, shown with two decimals and a decimal point
// whatever the locale. Up and Down step by 1.0, stopping at the bounds.
class CFloatEdit : public SpinEdit {
public:
    explicit CFloatEdit(QWidget* parent = nullptr) : SpinEdit(parent) {}

    void SetRange(float minimum, float maximum);
    float Minimum() const { return minimum_; }
    float Maximum() const { return maximum_; }

    void SetFloat(float value);
    // The finite number of the text; none for anything else ("nan" and "inf" included).
    std::optional<double> ReadFloat() const;
    float GetFloat() const { return float(ReadFloat().value_or(0.0)); }
    // Saving direction: "Please enter a valid float" for a text that is not a finite number,
    // "Please enter a valid float between %.2f and %.2f" for one outside the bounds; then the
    // exchange fails on the edit.
    void ValidateFloat(DataExchange& dx);

    void Up() override;
    void Down() override;

private:
    float minimum_ = 0.0f;
    float maximum_ = 1000000.0f;
};
