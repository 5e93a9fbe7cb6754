#pragma once

#include <string>

// Numbers in the exponent form of the files the programs write: "%e" with an exponent of at
// least three digits.

// The shortest form that reads back exactly, with at least six decimals: 12.5 gives
// 1.250000e+001 (at most 9 significant digits for a single, 17 for a double).
void AppendExponentForm(std::string& line, float number);
void AppendExponentForm(std::string& line, double number);

// "%1.<decimals>e", rounded to that many decimals: 12.345 with 5 gives 1.23450e+001.
void AppendRoundedExponentForm(std::string& line, double number, int decimals);
