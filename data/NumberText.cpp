/*
 * Formats numbers into the held text with snprintf under the "C" numeric locale, so the decimal
 * point stays a point. Exponent output is then rewritten by NormalizeExponent into a lower-case
 * 'e' with a signed exponent of at least two digits. FormatScaled picks between exponent and
 * fixed-point form by magnitude. FormatForStep takes its decimal count from DecimalsForStep.
 */
#include "NumberText.h"

#include "Units.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <string_view>

namespace {

// Reads "%[^eE]%*c%d": a non-empty mantissa up to the first 'e' or 'E', that
// character, then an integer (leading white space and a sign allowed).
bool SplitExponent(std::string_view text, std::string_view& mantissa, int& exponent) {
    const std::size_t e = text.find_first_of("eE");
    // A position of 0 means an empty mantissa, as in "e5", and npos means there is no exponent;
    // either way the text is left unchanged.
    if (e == 0 || e == std::string_view::npos) {
        return false;
    }
    mantissa = text.substr(0, e);
    std::size_t pos = e + 1;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int magnitude = 0;
    const char* first = text.data() + pos;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, magnitude);
    // Fails when no digits follow the sign or the digits overflow an int. Trailing characters
    // after the digits are accepted, so in "1.5e3x" the exponent read is 3.
    if (error != std::errc() || end == first) {
        return false;
    }
    exponent = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

void NumberText::NormalizeExponent() {
    std::string_view mantissa;
    int exponent = 0;
    if (!SplitExponent(text_, mantissa, exponent)) {
        return;
    }
    char digits[16];
    // Always produces a sign and at least two digits: 5 gives "e+05", -12 gives "e-12" and 123
    // gives "e+123".
    std::snprintf(digits, sizeof digits, "e%+2.2d", exponent);
    text_ = std::string(mantissa) + digits;
}

void NumberText::FormatNumber(double value) {
    FormatScaled(value, "%1.3e", "%.3f");
}

void NumberText::FormatPrecise(double value) {
    FormatScaled(value, "%1.7e", "%.7f");
}

void NumberText::FormatWithFormat(const char* format, float value) {
    Printf(format, value);
    NormalizeExponent();
}

void NumberText::FormatOneDecimal(double value) {
    Printf("%.1f", value);
}

void NumberText::FormatForStep(double value, double step) {
    // Beyond a million, fixed-point labels grow too long, so these values use three decimals in
    // exponent form whatever the step.
    if (value > 1e6 || value < -1e6) {
        Printf("%.3e", value);
        NormalizeExponent();
        return;
    }
    char format[16];
    // Builds the format from the decimal count; for example, a step of 0.25 gives "%.2f".
    std::snprintf(format, sizeof format, "%%.%df", DecimalsForStep(step));
    Printf(format, value);
}

int NumberText::DecimalsForStep(double step) {
    double s = step;
    int decimals = -1;
    do {
        // Each pass removes the step's integer part (rounded up from .6 upward) and shifts one
        // decimal in. For 0.25: 2.5 with 0 decimals, then 5 with 1, then 0 with 2, so 2 is
        // returned. For a step of 1 the first pass gives 0, so 0 is returned.
        s = (s - std::floor(s + 0.4)) * 10.0;
        ++decimals;
    } while (s > 0.00001 && s < 100000.0 && decimals < 6);
    return decimals;
}

void NumberText::FormatScaled(double value, const char* exponentFormat, const char* fixedFormat) {
    // Only the positive side is tested: -1e34 is still printed in exponent form.
    if (value > 1e33) {
        text_ = NotAvailableText;
        return;
    }
    const bool exponentForm =
        value != 0.0 && (value >= 1000.0 || value <= -1000.0 || (value > -0.001 && value < 0.001));
    if (exponentForm) {
        Printf(exponentFormat, value);
        NormalizeExponent();
    } else {
        Printf(fixedFormat, value);
    }
}

void NumberText::Printf(const char* format, double value) {
    // Large enough for any double in fixed-point form.
    char buffer[400];
    // The texts are read back and shown on axes: a decimal point whatever the user's locale.
    static const locale_t numbers = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    // uselocale changes only the calling thread's locale, and the previous one is restored right
    // after the print.
    const locale_t previous = uselocale(numbers);
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    uselocale(previous);
    // snprintf returns the length it wanted to write, so the length is clamped to the buffer, and
    // an encoding error gives an empty text.
    text_.assign(buffer, length < 0 ? 0 : std::min<std::size_t>(length, sizeof buffer - 1));
}
