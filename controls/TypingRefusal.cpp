#include "TypingRefusal.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int ShownMilliseconds = 5000;
const char* const NoteName = "typingRefusal";

// The note: a small window of the tool-tip kind under the edit, hidden when the edit loses the
// focus or is hidden, or when its time is up.
class RefusalNote final : public QLabel {
public:
    explicit RefusalNote(QLineEdit* edit) : QLabel(edit, Qt::ToolTip | Qt::FramelessWindowHint), edit_(edit) {
        setObjectName(QLatin1String(NoteName));
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setAutoFillBackground(true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(3);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
        edit->installEventFilter(this);
    }

    void Show(const QString& text) {
        setText(text);
        adjustSize();
        // Under the edit, or above it at the foot of the screen, and never beyond its sides.
        QPoint place = edit_->mapToGlobal(QPoint(0, edit_->height()));
        if (const QScreen* screen = edit_->screen()) {
            const QRect room = screen->availableGeometry();
            place.setX(std::max(room.left(), std::min(place.x(), room.right() + 1 - width())));
            if (place.y() + height() > room.bottom() + 1) {
                place.setY(edit_->mapToGlobal(QPoint(0, 0)).y() - height());
            }
        }
        move(place);
        show();
        raise();
        timer_.start(ShownMilliseconds);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_ && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide)) {
            hide();
        }
        return QLabel::eventFilter(watched, event);
    }

private:
    QLineEdit* edit_;
    QTimer timer_;
};

} // namespace

void ShowTypingRefusal(QLineEdit* edit, const QString& text) {
    QApplication::beep();
    auto* note = edit->findChild<RefusalNote*>(QLatin1String(NoteName), Qt::FindDirectChildrenOnly);
    if (note == nullptr) {
        note = new RefusalNote(edit);
    }
    note->Show(text);
}

QLabel* ShownTypingRefusal(const QLineEdit* edit) {
    auto* note = edit->findChild<QLabel*>(QLatin1String(NoteName), Qt::FindDirectChildrenOnly);
    return note != nullptr && note->isVisible() ? note : nullptr;
}
