#pragma once

#include <ctime>
#include <string>
#include <string_view>

// Dates are stored in one form only, "YYYY-MM-DD HH:MM:SS" in local time, so that a stored
// date equals the ODBC time literal of the same second. Time 0 stands for "not set".

// The local time of t as text in a strftime format.
std::string FormatLocalTime(std::time_t t, const char* format);

// The local-time text of t; empty for time 0.
std::string FormatDbTime(std::time_t t);

// The time of a stored text; 0 for an empty or malformed text. Fractional seconds are ignored.
std::time_t ParseDbTime(std::string_view text);
