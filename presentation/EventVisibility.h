#pragma once

class WindowSettings;

// The bits of a window's event mask: which kinds of events the presentation windows show.
namespace EventBit {
inline constexpr int UserEvents = 0;
inline constexpr int AirPressure = 1;
inline constexpr int Alarms = 2;
inline constexpr int CommunicationErrors = 3;
inline constexpr int MonitorWarnings = 4;
} // namespace EventBit

// Whether a presentation window shows an event of the type: user events, air pressures, alarms
// and marks by their own bit, the monitor's warnings and errors (7 to 10) by one bit together;
// the start and stop of a sequence always; any other type never.
bool IsEventShown(const WindowSettings& settings, int eventType);
