/*
 * Keeps an int range with an optional excluded inner range, and validates on saving with the
 * message id given at construction. It steps by one and jumps over the excluded range. The
 * excluded range starts as 0 to -1, which holds no value, so IsExcluded is false until
 * SetExcludedRange is called.
 */
#include "IntEdit.h"

#include "ControlStringIds.h"
#include "DataExchange.h"
#include "MessageBoxSink.h"
#include "StringTable.h"

CIntEdit::CIntEdit(int messageId, QWidget* parent) : SpinEdit(parent), messageId_(messageId) {}

void CIntEdit::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void CIntEdit::SetExcludedRange(int start, int end) {
    excludedStart_ = start;
    excludedEnd_ = end;
}

void CIntEdit::SetInt(int value) {
    setText(QString::number(value));
}

std::optional<int> CIntEdit::ReadInt() const {
    int value = 0;
    if (!ParseIntText(text(), value)) {
        return std::nullopt;
    }
    return value;
}

void CIntEdit::ValidateInt(DataExchange& dx) {
    if (!dx.IsSaving()) {
        return;
    }
    const auto value = ReadInt();
    if (!value) {
        MessageBoxById(GetControlStringIds().validNumber);
        dx.Fail(this);
    }
    // The message is filled only with the minimum and maximum, both for a value outside the range
    // and for one inside the excluded range.
    if (*value < minimum_ || *value > maximum_ || IsExcluded(*value)) {
        MessageBoxText(FormatText(LoadProgramString(messageId_), minimum_, maximum_), MessageButtons::Ok,
                       MessageIcon::Automatic, messageId_);
        dx.Fail(this);
    }
}

void CIntEdit::Up() {
    const auto value = ReadInt();
    // A value at or above the maximum is left as it is.
    if (!value || *value >= maximum_) {
        return;
    }
    int next = *value + 1;
    // Skips the excluded range but never passes the maximum: with 1-2 excluded and a maximum of
    // 120, 0 steps to 3.
    while (IsExcluded(next) && next < maximum_) {
        ++next;
    }
    SetInt(next);
}

void CIntEdit::Down() {
    const auto value = ReadInt();
    if (!value || *value <= minimum_) {
        return;
    }
    int next = *value - 1;
    // With the same ranges, 3 steps down past 2 and 1 to 0.
    while (IsExcluded(next) && next > minimum_) {
        --next;
    }
    SetInt(next);
}
