#include "DbTime.h"

#include <cstdio>

std::string FormatLocalTime(std::time_t t, const char* format) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

std::string FormatDbTime(std::time_t t) {
    if (t == 0) {
        return {};
    }
    return FormatLocalTime(t, "%Y-%m-%d %H:%M:%S");
}

std::time_t ParseDbTime(std::string_view text) {
    if (text.size() < 19) {
        return 0;
    }
    const std::string head(text.substr(0, 19));
    std::tm local{};
    char dash1 = 0, dash2 = 0, blank = 0, colon1 = 0, colon2 = 0;
    if (std::sscanf(head.c_str(), "%4d%c%2d%c%2d%c%2d%c%2d%c%2d", &local.tm_year, &dash1, &local.tm_mon,
                    &dash2, &local.tm_mday, &blank, &local.tm_hour, &colon1, &local.tm_min, &colon2,
                    &local.tm_sec) != 11 ||
        dash1 != '-' || dash2 != '-' || (blank != ' ' && blank != 'T') || colon1 != ':' || colon2 != ':') {
        return 0;
    }
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    return t == static_cast<std::time_t>(-1) ? 0 : t;
}
