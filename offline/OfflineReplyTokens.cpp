/*
 * Offline reply tokens: a date-time parsed field by field into a std::tm, and a number that
 * refuses a value-less '_' field.
 */
#include "OfflineReplyTokens.h"

#include <ctime>

void DateTimeToken::Read(InputStream& stream) {
    ReplyScanner scanner(stream);
    std::tm local{};
    int year = 0;
    int month = 0;
    scanner.ReadInt(year);
    scanner.ExpectChar('-');
    scanner.ReadInt(month);
    scanner.ExpectChar('-');
    scanner.ReadInt(local.tm_mday);
    scanner.ExpectChar(' ');
    scanner.ReadInt(local.tm_hour);
    scanner.ExpectChar(':');
    scanner.ReadInt(local.tm_min);
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    // tm_isdst -1 lets mktime decide daylight saving, and a -1 result fails the read instead of
    // being stored.
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    if (time == -1) {
        throw CommException(CommException::Read);
    }
    target_->Set(time);
}

void ReadNumber(ReplyScanner& scanner, float& value) {
    // Only the first character decides.
    if (scanner.Peek() == '_') {
        throw CommException(CommException::Read);
    }
    scanner.ReadPaddedFloat(value);
}
