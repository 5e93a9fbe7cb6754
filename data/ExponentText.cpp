/*
 * Writes numbers in the form of printf's "%e", but with an exponent of at least three digits.
 * std::to_chars makes the scientific text, either the shortest one that reads back or one with a
 * fixed number of decimals. AppendWidened then pads the mantissa's decimals and the exponent's
 * digits. Infinities, NaN and any to_chars failure fall back to snprintf's own "%e" text, which is
 * left unwidened.
 */
#include "ExponentText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace {

constexpr std::size_t ExponentDigits = 3;
constexpr std::size_t ShortestDecimals = 6;

// Appends a scientific text of to_chars (1.25e+01) with at least that many decimals and the
// exponent widened to three digits.
void AppendWidened(std::string& line, std::string_view scientific, std::size_t minimumDecimals) {
    // to_chars in scientific form always writes an 'e', so e is a valid position.
    const std::size_t e = scientific.find('e');
    const std::string_view mantissa = scientific.substr(0, e);
    std::string_view exponent = scientific.substr(e + 1);
    line += mantissa;
    const std::size_t point = mantissa.find('.');
    // Example: "1.25e+01" has mantissa "1.25", the point at 1 and 2 decimals; with a minimum of 6,
    // four zeros follow, giving "1.250000".
    const std::size_t decimals = point == std::string_view::npos ? 0 : mantissa.size() - point - 1;
    // A shortest mantissa of one digit ("1e+01") has no point; one is added before the zeros so
    // that the text still reads as "1.000000".
    if (minimumDecimals > 0 && point == std::string_view::npos) {
        line += '.';
    }
    if (decimals < minimumDecimals) {
        line.append(minimumDecimals - decimals, '0');
    }
    line += 'e';
    // The sign is always written, and '+' is used when to_chars wrote none, so "e+01" and "e-05"
    // become "e+001" and "e-005".
    line += exponent.front() == '-' ? '-' : '+';
    if (exponent.front() == '-' || exponent.front() == '+') {
        exponent.remove_prefix(1);
    }
    // Exponents already of three digits (e+308) are copied unchanged.
    if (exponent.size() < ExponentDigits) {
        line.append(ExponentDigits - exponent.size(), '0');
    }
    line += exponent;
}

// Infinities and NaN as the C library writes them.
void AppendNotFinite(std::string& line, double number) {
    // Room for the short texts snprintf writes for non-finite values, such as "inf" or "-nan".
    char text[16];
    std::snprintf(text, sizeof text, "%e", number);
    line += text;
}

template <typename Number> void AppendShortest(std::string& line, Number number) {
    char text[48];
    // 48 characters hold the longest shortest form of a float or a double, so an error here is not
    // expected for finite numbers.
    const auto [end, error] = std::to_chars(text, text + sizeof text, number, std::chars_format::scientific);
    if (!std::isfinite(number) || error != std::errc()) {
        AppendNotFinite(line, static_cast<double>(number));
        return;
    }
    // Six is only a floor: a double that needs 17 significant digits keeps its 16 decimals.
    AppendWidened(line, std::string_view(text, static_cast<std::size_t>(end - text)), ShortestDecimals);
}

} // namespace

void AppendExponentForm(std::string& line, float number) {
    AppendShortest(line, number);
}

void AppendExponentForm(std::string& line, double number) {
    AppendShortest(line, number);
}

void AppendRoundedExponentForm(std::string& line, double number, int decimals) {
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, number, std::chars_format::scientific, decimals);
    if (!std::isfinite(number) || error != std::errc()) {
        AppendNotFinite(line, number);
        return;
    }
    // to_chars has already written exactly the asked decimals, so no minimum is set; with 0
    // decimals the mantissa stays without a point ("1e+001"), as "%.0e" writes it.
    AppendWidened(line, std::string_view(text, static_cast<std::size_t>(end - text)), 0);
}
