#include "FieldEdit.h"

#include "TypingRefusal.h"

#include <QKeyEvent>
#include <algorithm>

namespace {

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

enum class Removal { None, Backward, Forward, Ignored };

// What a key would remove in a line edit. Backspace and Delete, also with modifiers (Ctrl: a
// word) and the platform's other bindings for them, remove one digit here; the line edit's
// deletions to the end or of the whole line are not made at all. A Backspace that is the
// platform's Undo stays Undo.
Removal RemovalOf(const QKeyEvent& event) {
    if ((event.key() == Qt::Key_Backspace && !event.matches(QKeySequence::Undo)) ||
        event.matches(QKeySequence::Backspace) || event.matches(QKeySequence::DeleteStartOfWord)) {
        return Removal::Backward;
    }
    if (event.key() == Qt::Key_Delete || event.matches(QKeySequence::Delete) ||
        event.matches(QKeySequence::DeleteEndOfWord)) {
        return Removal::Forward;
    }
    if (event.matches(QKeySequence::DeleteEndOfLine) || event.matches(QKeySequence::DeleteCompleteLine)) {
        return Removal::Ignored;
    }
    return Removal::None;
}

} // namespace

FieldEdit::FieldEdit(QWidget* parent, int fieldShift) : SpinEdit(parent), fieldShift_(fieldShift) {
    setProperty("keepsSelection", true);
    setAlignment(Qt::AlignLeft);
}

int FieldEdit::CaretField() const {
    const int start = (hasSelectedText() ? selectionStart() : cursorPosition()) + fieldShift_;
    if (start <= 2) {
        return 0;
    }
    return start <= 5 ? 1 : 2;
}

void FieldEdit::ShowStepped(const QString& text, int field) {
    selecting_ = true;
    setText(text);
    const int start = std::max(0, field * 3 - fieldShift_);
    setSelection(start, 2);
    selecting_ = false;
}

void FieldEdit::PlaceCaret(const QString& text, int position) {
    selecting_ = true;
    setText(text);
    setCursorPosition(position);
    selecting_ = false;
}

QString FieldEdit::WithoutSelectedDigits() const {
    QString value = text();
    const int start = selectionStart();
    const int end = start + static_cast<int>(selectedText().size());
    for (int at = end - 1; at >= start; --at) {
        if (IsDigit(value[at])) {
            value.remove(at, 1);
        }
    }
    return value;
}

void FieldEdit::RemoveDigits(bool forward) {
    if (hasSelectedText()) {
        const int start = selectionStart();
        PlaceCaret(WithoutSelectedDigits(), start);
        return;
    }
    QString value = text();
    const int caret = cursorPosition();
    const int at = forward ? caret : caret - 1;
    if (at < 0 || at >= value.size() || !IsDigit(value[at])) {
        return;
    }
    value.remove(at, 1);
    PlaceCaret(value, at);
}

void FieldEdit::TypeDigit(QChar digit) {
    // Over a selection the digit takes the place of the selected digits; separators stay.
    const int start = selectionStart();
    QString value = WithoutSelectedDigits();
    value.insert(start, digit);
    PlaceCaret(value, start + 1);
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
    const Removal removal = RemovalOf(*event);
    switch (removal) {
    case Removal::Backward:
    case Removal::Forward:
        RemoveDigits(removal == Removal::Forward);
        return;
    case Removal::Ignored:
        return;
    case Removal::None:
        break;
    }
    const bool plain = (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == 0;
    const QString typed = event->text();
    const bool character = plain && typed.size() == 1 && typed[0].isPrint();
    if (!character) {
        SpinEdit::keyPressEvent(event); // arrows step, other keys (Enter, Escape, Tab) as usual
        return;
    }
    const QChar c = typed[0];
    if (IsDigit(c)) {
        if (hasSelectedText()) {
            TypeDigit(c);
        } else {
            SpinEdit::keyPressEvent(event);
        }
        return;
    }
    // The separator that follows the caret is typed over: the caret moves past it.
    const int caret = cursorPosition();
    if (!hasSelectedText() && caret < text().size() && text()[caret] == c) {
        setCursorPosition(caret + 1);
        return;
    }
    ShowTypingRefusal(this, QStringLiteral("Only digits can be typed here: \"%1\" is not taken.").arg(c));
}

void FieldEdit::focusInEvent(QFocusEvent* event) {
    const int caret = cursorPosition();
    SpinEdit::focusInEvent(event);
    if (!selecting_ && hasSelectedText()) {
        // The select-all of a focus change from outside is ignored.
        setCursorPosition(caret);
    }
}
