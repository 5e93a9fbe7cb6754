#pragma once

#include <functional>
#include <string>

// A message box of the calibration calculations: the string id of its text (0 for a
// literal text) and the text with the filter letter filled in.
struct CalibrationMessage {
    int id = 0;
    std::string text;
};

using CalibrationMessageSink = std::function<void(const CalibrationMessage&)>;

namespace CalibrationMessageId {
inline constexpr int DeviceNotPresent = 240;
inline constexpr int UaNumbersNotRetrieved = 206;
inline constexpr int HumiditySpanWithoutZeroPoint = 200;
inline constexpr int HumidityInterferenceWithoutZeroPoint = 203;
inline constexpr int TwoPointWithoutFactors = 216;
inline constexpr int OnePointWithoutFactors = 201;
inline constexpr int DoesNotFitCurve = 242;
inline constexpr int LinearCoherence = 241;
} // namespace CalibrationMessageId

// The text with its "%c" replaced by the filter letter.
std::string WithFilterLetter(std::string text, char letter);

// The message of a string id; "%c" in the text becomes the filter letter.
CalibrationMessage MakeCalibrationMessage(int id, char filterLetter = 0);

// Literal messages of a calculation that cannot be done for one filter.
CalibrationMessage InvalidAverageMessage(const char* calculation, char filterLetter);
CalibrationMessage NoValidResultMessage(const char* calculation, char filterLetter);
CalibrationMessage UnknownFilterMessage(const char* calculation, char filterLetter);
CalibrationMessage CurveNotSolvedMessage(char filterLetter);
// An optical filter the monitor reports that the table of optical filters does not hold.
CalibrationMessage UnknownOpticalFilterMessage(char filterLetter, const std::string& uaNumber);

inline char FilterLetter(int filter) {
    return filter == 5 ? 'W' : static_cast<char>('A' + filter);
}
