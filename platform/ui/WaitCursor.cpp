#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// A program without windows (a console runner) has no cursor to change.
bool HasCursor() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

WaitCursor::WaitCursor() : shown_(HasCursor()) {
    if (shown_) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
}

WaitCursor::~WaitCursor() {
    if (shown_) {
        QGuiApplication::restoreOverrideCursor();
    }
}
