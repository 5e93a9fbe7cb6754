/*
 * Writes the date as zero-padded year-month-day of the local time, or ten underscores when unset.
 */
#include "DateToken.h"

#include <cstdio>

void DateToken::Write(OutputStream& stream) const {
    if (valid_ == 0) {
        PutText(stream, "__________");
        return;
    }
    std::tm local{};
    localtime_r(&time_, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    PutText(stream, text);
}
