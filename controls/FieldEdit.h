#pragma once

#include "SpinEdit.h"

// The base of the date, time and interval edits: a text of two-character fields at positions
// 0, 3 and 6, of which the caret chooses the one to step.
//
// Typing: a digit is inserted at the caret, or over a selection in the place of its digits;
// Backspace and Delete (also with Ctrl) remove the digits of the selection, or else the digit
// left or right of the caret: separators always stay. A separator typed just in front of the same
// separator moves the caret past it; every other character is refused, and the edit says so
// (ShowTypingRefusal). The line edit's deletions to the end or of the whole line are not made.
//
// Selection guard: the edit keeps its caret when it gets the focus, and a failed validation does
// not select its whole text, so the field under the caret stays the one that is stepped.
class FieldEdit : public SpinEdit {
public:
    // fieldShift: 3 for a text whose first field is the usual second one (hours:minutes).
    FieldEdit(QWidget* parent, int fieldShift);

    // The field under the start of the selection (or the caret): 0, 1 or 2.
    int CaretField() const;

protected:
    // Writes a stepped text and selects the stepped field.
    void ShowStepped(const QString& text, int field);

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The text without the digits of the selection.
    QString WithoutSelectedDigits() const;
    void RemoveDigits(bool forward);
    void TypeDigit(QChar digit);
    void PlaceCaret(const QString& text, int position);

    int fieldShift_;
    bool selecting_ = false;
};
