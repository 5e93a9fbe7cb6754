/*
 * Reads and steps a time of day by placing it on January 1 of a fixed year and passing it through
 * the local-time conversion. That conversion carries overflowing fields, and only the time part is
 * shown again.
 */
#include "TimeEdit.h"

#include "DbTime.h"
#include "FieldText.h"

namespace {

// The day on which times of day are computed.
constexpr int ReferenceYear = 1980;

} // namespace

std::optional<CTimeEdit::Time> CTimeEdit::ParseTime(const QString& text, bool strict) {
    const auto fields = ReadFields(text, 3);
    if (!fields) {
        return std::nullopt;
    }
    const Time time{(*fields)[0], (*fields)[1], (*fields)[2]};
    if (strict) {
        if (time.hour > 23 || time.minute > 59 || time.second > 59) {
            return std::nullopt;
        }
        return time;
    }
    // The lenient form takes any numbers the conversion accepts, such as 25:00:00, which the next
    // step writes back as a normal time.
    if (!LocalTimeOf(ReferenceYear, 1, 1, time.hour, time.minute, time.second)) {
        return std::nullopt;
    }
    return time;
}

QString CTimeEdit::TimeText(std::time_t time) {
    return QString::fromStdString(FormatLocalTime(time, "%H:%M:%S"));
}

void CTimeEdit::Step(int direction) {
    const auto time = ParseTime(text());
    if (!time) {
        return;
    }
    const int field = CaretField();
    // Only the field under the caret moves: 00:00:00 stepped down on the seconds lands on the
    // previous day and shows 23:59:59.
    const int hour = time->hour + (field == 0 ? direction : 0);
    const int minute = time->minute + (field == 1 ? direction : 0);
    const int second = time->second + (field == 2 ? direction : 0);
    if (const auto stepped = LocalTimeOf(ReferenceYear, 1, 1, hour, minute, second)) {
        ShowStepped(TimeText(*stepped), field);
    }
}
