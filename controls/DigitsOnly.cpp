/*
 * Installs a key-press filter on a line edit that refuses any printable character other than 0-9
 * unless Ctrl or Alt is held, and shows the refusal on the edit. Other events and all other keys
 * pass on to the edit.
 */
#include "DigitsOnly.h"

#include "TypingRefusal.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class DigitsOnlyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Keys without printable text, such as Backspace or the arrows, are not checked.
            const bool typesCharacter = !text.isEmpty() && text.at(0).isPrint();
            const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
            if (typesCharacter && !shortcut) {
                for (const QChar c : text) {
                    if (c < u'0' || c > u'9') {
                        ShowTypingRefusal(
                            static_cast<QLineEdit*>(watched),
                            QStringLiteral("Only digits can be typed here: \"%1\" is not taken.").arg(c));
                        // Returning true consumes the key press, so the edit never receives the
                        // character.
                        return true;
                    }
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void AcceptDigitsOnly(QLineEdit* edit) {
    // The filter is parented to the edit, so Qt deletes it together with the edit.
    edit->installEventFilter(new DigitsOnlyFilter(edit));
}
