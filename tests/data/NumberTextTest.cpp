/*
 * Tests how numbers become text: tidying an exponent already in a string, fixed or scientific
 * output chosen by magnitude, printf-style and one-decimal output, and tick labels whose decimals
 * follow the axis step. Every result is read back through Text().
 */
#include "NumberText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string Normalized(const std::string& text) {
    NumberText number(text);
    number.NormalizeExponent();
    return number.Text();
}

TEST(NumberText, NormalizeExponent) {
    // Exponents get a lower-case e, a sign and at least two digits, and three-digit ones stay as
    // they are. Text lacking a mantissa or exponent digits is left unchanged.
    EXPECT_EQ(Normalized("1.2345678e+003"), "1.2345678e+03");
    EXPECT_EQ(Normalized("5e-7"), "5e-07");
    EXPECT_EQ(Normalized("2.5E12"), "2.5e+12");
    EXPECT_EQ(Normalized("1.0e+123"), "1.0e+123");
    EXPECT_EQ(Normalized("12.5"), "12.5");
    EXPECT_EQ(Normalized("n/a"), "n/a");
    EXPECT_EQ(Normalized("e5"), "e5");
    EXPECT_EQ(Normalized("3e"), "3e");
    EXPECT_EQ(Normalized("1e99999999999"), "1e99999999999"); // exponent out of range: left alone
    EXPECT_EQ(Normalized(""), "");
}

struct FormatCase {
    double value;
    const char* number;
    const char* precise;
};

TEST(NumberText, FormatNumberAndFormatPrecise) {
    // Zero and magnitudes from 0.001 to 999.9994 come out fixed, with three decimals or seven.
    // Magnitudes from 1000 up and below 0.001 come out scientific. 2e33 gives n/a, while 1e33
    // still formats.
    const FormatCase cases[] = {
        {0.0, "0.000", "0.0000000"},
        {0.0005, "5.000e-04", "5.0000000e-04"},
        {-0.0005, "-5.000e-04", "-5.0000000e-04"},
        {0.001, "0.001", "0.0010000"},
        {999.9994, "999.999", "999.9994000"},
        {1000.0, "1.000e+03", "1.0000000e+03"},
        {-1000.0, "-1.000e+03", "-1.0000000e+03"},
        {-999.5, "-999.500", "-999.5000000"},
        {1e33, "1.000e+33", "1.0000000e+33"},
        {2e33, "n/a", "n/a"},
    };
    for (const auto& c : cases) {
        NumberText text;
        text.FormatNumber(c.value);
        EXPECT_EQ(text.Text(), c.number) << c.value;
        text.FormatPrecise(c.value);
        EXPECT_EQ(text.Text(), c.precise) << c.value;
    }
}

TEST(NumberText, FormatWithFormatAndOneDecimal) {
    // Each call replaces the text rather than appending to it.
    NumberText text("old");
    text.FormatWithFormat("%.2e", 12345.0f);
    EXPECT_EQ(text.Text(), "1.23e+04");
    text.FormatWithFormat("%8.3f", 2.5f);
    EXPECT_EQ(text.Text(), "   2.500");
    text.FormatOneDecimal(21.46);
    EXPECT_EQ(text.Text(), "21.5");
}

TEST(NumberText, DecimalsNeededByTheTickStep) {
    // For example, a step of 0.25 needs 2 decimals, 1.5 needs 1, and whole steps need none.
    const std::pair<double, int> cases[] = {{1.0, 0}, {10.0, 0}, {0.5, 1},   {0.25, 2}, {0.1, 1},
                                            {0.2, 1}, {0.05, 2}, {0.001, 3}, {1.5, 1},  {0.0000125, 6}};
    for (const auto& [step, decimals] : cases) {
        EXPECT_EQ(NumberText::DecimalsForStep(step), decimals) << step;
    }
}

TEST(NumberText, FormatForStep) {
    NumberText text;
    text.FormatForStep(3.0, 1.0);
    EXPECT_EQ(text.Text(), "3");
    text.FormatForStep(1.5, 0.5);
    EXPECT_EQ(text.Text(), "1.5");
    text.FormatForStep(0.75, 0.25);
    EXPECT_EQ(text.Text(), "0.75");
    // Values in the millions come out plain here, but in the next two cases in scientific form
    // with three decimals.
    text.FormatForStep(1e6, 1e5);
    EXPECT_EQ(text.Text(), "1000000");
    text.FormatForStep(2.5e6, 1e5);
    EXPECT_EQ(text.Text(), "2.500e+06");
    text.FormatForStep(-1.25e7, 1e6);
    EXPECT_EQ(text.Text(), "-1.250e+07");
}

} // namespace
