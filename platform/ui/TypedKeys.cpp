/*
 * Swallows key events by installing a temporary application-wide filter, delivers the waiting
 * posted and window-system events, then removes the filter.
 */
#include "TypedKeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>

namespace {

class KeyEater final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void DiscardTypedKeys() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return;
    }
    KeyEater eater;
    app->installEventFilter(&eater);
    QCoreApplication::sendPostedEvents();
    // Socket notifiers are excluded from this drain. Keys arriving after the filter is removed are
    // delivered normally.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    app->removeEventFilter(&eater);
}
