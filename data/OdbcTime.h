#pragma once

#include <ctime>
#include <string>

// The time as an ODBC timestamp literal, "{ts 'YYYY-MM-DD HH:MM:SS'}" in local time, for
// database filters.
std::string FormatOdbcTime(std::time_t time);
