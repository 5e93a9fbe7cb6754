/*
 * Keeps a float range and writes the value with two decimals. Validation and stepping both start
 * from ReadFloat, so a text that does not parse is refused on saving and left unchanged by Up and
 * Down.
 */
#include "FloatEdit.h"

#include "ControlStringIds.h"
#include "DataExchange.h"
#include "MessageBoxSink.h"
#include "StringTable.h"

void CFloatEdit::SetRange(float minimum, float maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void CFloatEdit::SetFloat(float value) {
    setText(QString::number(double(value), 'f', 2));
}

std::optional<double> CFloatEdit::ReadFloat() const {
    double value = 0;
    if (!ParseFloatText(text(), value)) {
        return std::nullopt;
    }
    return value;
}

void CFloatEdit::ValidateFloat(DataExchange& dx) {
    // Only the saving direction checks; loading leaves the text alone.
    if (!dx.IsSaving()) {
        return;
    }
    const ControlStringIds& ids = GetControlStringIds();
    const auto value = ReadFloat();
    if (!value) {
        MessageBoxById(ids.validFloat);
        dx.Fail(this);
    }
    // Compared unrounded, so a value just beyond a bound is not rounded into it.
    if (*value < double(minimum_) || *value > double(maximum_)) {
        MessageBoxText(FormatText(LoadProgramString(ids.floatBetween), double(minimum_), double(maximum_)),
                       MessageButtons::Ok, MessageIcon::Automatic, ids.floatBetween);
        dx.Fail(this);
    }
}

void CFloatEdit::Up() {
    const auto value = ReadFloat();
    if (!value) {
        return;
    }
    // Up stops at the maximum: with a maximum of 10, 9.5 steps to 10.00 and not 10.50. The sum is
    // taken in double before it is narrowed to float.
    SetFloat(*value + 1.0 >= double(maximum_) ? maximum_ : float(*value + 1.0));
}

void CFloatEdit::Down() {
    const auto value = ReadFloat();
    if (!value) {
        return;
    }
    // Down stops at the minimum in the same way: with a minimum of 0, 0.4 steps to 0.00.
    SetFloat(*value - 1.0 > double(minimum_) ? float(*value - 1.0) : minimum_);
}
