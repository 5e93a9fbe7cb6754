/*
 * Picks, per event type, the event-mask bit of the window's settings that decides it, or a fixed
 * answer.
 */
#include "EventVisibility.h"

#include "WindowSettings.h"

bool IsEventShown(const WindowSettings& settings, int eventType) {
    switch (eventType) {
    case 0:
    case 1:
    case 2:
    case 3:
        return settings.IsEventVisible(eventType);
    case 5:
    case 6:
        return true;
    case 7:
    case 8:
    case 9:
    case 10:
        return settings.IsEventVisible(EventBit::MonitorWarnings);
    default:
        return false;
    }
}
