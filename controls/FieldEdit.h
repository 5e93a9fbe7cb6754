#pragma once

#include "SpinEdit.h"

// The base of the date, time and interval edits: a text of two-character fields at positions
// 0, 3 and 6, of which the caret chooses the one to step.
//
// Typing: a key is ignored while the selection holds anything but digits; a digit is inserted as
// usual; Backspace and Delete (also with Ctrl) remove the selection, or else the digit left or
// right of the caret (never a separator); every other character is ignored, and so are the line
// edit's deletions to the end or of the whole line.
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
    bool SelectionHasNonDigit() const;
    void RemoveDigits(bool forward);
    void PlaceCaret(const QString& text, int position);

    int fieldShift_;
    bool selecting_ = false;
};
