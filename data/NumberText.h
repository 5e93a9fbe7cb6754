#pragma once

#include <string>

// The formatter of value cells, axis labels and alarm texts. Every operation
// replaces the text; the program forms may override any of them.
class NumberText {
public:
    NumberText() = default;
    explicit NumberText(std::string text) : text_(std::move(text)) {}
    virtual ~NumberText() = default;
    NumberText(const NumberText&) = default;
    NumberText& operator=(const NumberText&) = default;

    const std::string& Text() const { return text_; }

    // Rewrites a text of the form mantissa, 'e' or 'E', integer exponent with a
    // lower-case 'e' and a signed exponent of at least two digits; any other text
    // is left alone.
    virtual void NormalizeExponent();
    // "n/a" above 1e33; three significant decimals, in exponent form outside
    // 0.001 <= |value| < 1000 (zero stays fixed-point).
    virtual void FormatNumber(double value);
    // As FormatNumber with seven decimals.
    virtual void FormatPrecise(double value);
    // The value with the caller's printf format (one floating-point conversion).
    virtual void FormatWithFormat(const char* format, float value);
    virtual void FormatOneDecimal(double value);
    // An axis label: as many decimals as the tick step needs (at most 6).
    virtual void FormatForStep(double value, double step);

    // The number of decimals that labels on an axis with this tick step need.
    static int DecimalsForStep(double step);

private:
    void FormatScaled(double value, const char* exponentFormat, const char* fixedFormat);
    void Printf(const char* format, double value);

    std::string text_;
};
