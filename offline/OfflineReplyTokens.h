#pragma once

#include "OptionalTime.h"
#include "ReplyTokens.h"

#include <functional>

// year-month-day hour:minute, read as local time with seconds 0 and marked set. The year is
// taken as it stands (four digits).
class DateTimeToken : public ClonableReplyToken<DateTimeToken> {
public:
    explicit DateTimeToken(OptionalTime& target) : target_(&target) {}
    void Read(InputStream& stream) override;

private:
    OptionalTime* target_;
};

// Any number of blanks, skipped.
class SkipSpacesToken : public ClonableReplyToken<SkipSpacesToken> {
public:
    void Read(InputStream& stream) override { ReplyScanner(stream).SkipBlanks(); }
};

// A short grammar written as a function over the scanner; the function reads and stores.
class ScannedReply : public ClonableReplyToken<ScannedReply> {
public:
    explicit ScannedReply(std::function<void(ReplyScanner&)> read) : read_(std::move(read)) {}
    void Read(InputStream& stream) override {
        ReplyScanner scanner(stream);
        read_(scanner);
    }

private:
    std::function<void(ReplyScanner&)> read_;
};

// A number in " 0123456789.E+-"; no character of that set, or a run of '_', fails.
void ReadNumber(ReplyScanner& scanner, float& value);
