/*
 * Builds the message boxes of the calibration calculations as CalibrationMessage values. A message
 * is either a string id with its fixed text, or id 0 with a literal text assembled from the
 * calculation, the filter letter and a reason. Every text passes through WithFilterLetter, which
 * puts the filter letter in place of the first "%c"; texts without one come back unchanged.
 */
#include "CalibrationMessages.h"

namespace {

// Fixed English text of each known string id, and an empty text for any id not listed. Only the
// two span texts hold "%c".
const char* TextOf(int id) {
    switch (id) {
    case CalibrationMessageId::DeviceNotPresent:
        return "Unable to calculate without device present";
    case CalibrationMessageId::UaNumbersNotRetrieved:
        return "Unable to retrieve UA-numbers";
    case CalibrationMessageId::HumiditySpanWithoutZeroPoint:
        return "Unable to calculate humidity span values\nZero Point values not calculated";
    case CalibrationMessageId::HumidityInterferenceWithoutZeroPoint:
        return "Unable to calculate Humidity Interference values\nZero Point values not calculated";
    case CalibrationMessageId::TwoPointWithoutFactors:
        return "Unable to calculate two-point span values for filter %c\nZero point and/or humidity "
               "interference values are not calculated";
    case CalibrationMessageId::OnePointWithoutFactors:
        return "Unable to calculate one-point span values for filter %c\nZero point and/or humidity "
               "interference values are not calculated";
    case CalibrationMessageId::DoesNotFitCurve:
        return "Measurement does not fit curve";
    case CalibrationMessageId::LinearCoherence:
        return "Linear coherence found\n\nUnable to calculate\nconversion factors for\ntwo point "
               "calibration\n\nPerform one point calibration\nusing the high concentration\ndata.\n";
    default:
        return "";
    }
}

// Literal messages carry id 0. For calculation "humidity span values", letter 'B' and a reason,
// the text reads "Unable to calculate humidity span values for filter B", a line break, then the
// reason.
CalibrationMessage Literal(const char* calculation, char letter, const char* reason) {
    return {0, WithFilterLetter(
                   std::string("Unable to calculate ") + calculation + " for filter %c\n" + reason, letter)};
}

} // namespace

std::string WithFilterLetter(std::string text, char letter) {
    // Only the first "%c" is replaced, by the single letter, and a text without "%c" is returned
    // as given. Example: "filter %c" with 'C' becomes "filter C".
    const auto at = text.find("%c");
    if (at != std::string::npos) {
        text.replace(at, 2, 1, letter);
    }
    return text;
}

CalibrationMessage MakeCalibrationMessage(int id, char filterLetter) {
    // The id is kept in the message and the text comes from TextOf. The letter only matters for
    // the two texts that hold "%c".
    return {id, WithFilterLetter(TextOf(id), filterLetter)};
}

CalibrationMessage InvalidAverageMessage(const char* calculation, char filterLetter) {
    return Literal(calculation, filterLetter, "The marked interval holds no valid average");
}

CalibrationMessage NoValidResultMessage(const char* calculation, char filterLetter) {
    return Literal(calculation, filterLetter, "The measured values give no valid result");
}

CalibrationMessage UnknownFilterMessage(const char* calculation, char filterLetter) {
    return Literal(calculation, filterLetter, "No known optical filter is installed");
}

CalibrationMessage CurveNotSolvedMessage(char filterLetter) {
    return Literal("two-point span values", filterLetter,
                   "The measurements cannot be fitted to the response curve");
}

CalibrationMessage UnknownOpticalFilterMessage(char filterLetter, const std::string& uaNumber) {
    return {0,
            WithFilterLetter("Unable to calculate calibration values for filter %c\nIts optical filter UA" +
                                 uaNumber + " is not in the table of optical filters",
                             filterLetter)};
}
