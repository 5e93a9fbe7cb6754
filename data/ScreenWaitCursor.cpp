/*
 * Creates the wait cursor only when the application instance is a QGuiApplication; console
 * processes skip it.
 */
#include "ScreenWaitCursor.h"

#include <QGuiApplication>

ScreenWaitCursor::ScreenWaitCursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        cursor_.emplace();
    }
}
