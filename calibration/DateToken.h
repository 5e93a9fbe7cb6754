#pragma once

#include "CommandTokens.h"
#include "OptionalTime.h"

#include <ctime>

// A calibration date on a command line: year-month-day of the local date with a four-digit
// year (1998-05-01), or ten underscores when the date is not set. No quotes.
class DateToken : public ClonableCommandToken<DateToken> {
public:
    explicit DateToken(const OptionalTime& date) : time_(date.time), valid_(date.valid) {}
    void Write(OutputStream& stream) const override;

private:
    std::time_t time_;
    int valid_;
};
