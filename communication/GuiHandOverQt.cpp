/*
 * Hands each command to the dispatch function through the Qt event loop, queued on receiver_'s
 * thread.
 */
#include "GuiHandOverQt.h"

#include <QMetaObject>

GuiHandOverQt::GuiHandOverQt(std::function<void(int)> dispatch) : dispatch_(std::move(dispatch)) {}

void GuiHandOverQt::PostCommand(int commandId) {
    QMetaObject::invokeMethod(
        &receiver_, [this, commandId] { dispatch_(commandId); }, Qt::QueuedConnection);
}
