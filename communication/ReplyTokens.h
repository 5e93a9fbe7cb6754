#pragma once

#include "ClonedTokens.h"
#include "FixedString.h"
#include "OptionalTime.h"
#include "ReplyScanner.h"
#include "Streams.h"

#include <ctime>
#include <memory>
#include <string_view>

class MeasRecord;

// One piece of a reply: reads and checks its characters and stores what they carry.
// A reply grammar is a sequence of tokens. Targets are not owned.
class ReplyToken {
public:
    virtual void Read(InputStream& stream) = 0;
    virtual std::unique_ptr<ReplyToken> Clone() const = 0;
    virtual ~ReplyToken() = default;
};

// Implements Clone for a token class by copying it.
template <typename Derived> class ClonableReplyToken : public ReplyToken {
public:
    std::unique_ptr<ReplyToken> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class ExpectCharReply : public ClonableReplyToken<ExpectCharReply> {
public:
    explicit ExpectCharReply(char c) : c_(c) {}
    void Read(InputStream& stream) override { ReplyScanner(stream).ExpectChar(c_); }

private:
    char c_;
};

// The text, character by character; the characters before a difference stay consumed.
class ExpectStringReply : public ClonableReplyToken<ExpectStringReply> {
public:
    explicit ExpectStringReply(std::string_view text) : text_(text) {}
    void Read(InputStream& stream) override { ReplyScanner(stream).ExpectString(text_); }

private:
    std::string_view text_;
};

// Characters of the set, up to the first other one or a NUL; none is allowed.
template <std::size_t N> class ReadWhileReply : public ClonableReplyToken<ReadWhileReply<N>> {
public:
    ReadWhileReply(FixedString<N>& target, std::string_view set) : target_(&target), set_(set) {}
    void Read(InputStream& stream) override { ReplyScanner(stream).ReadWhile(*target_, set_); }

private:
    FixedString<N>* target_;
    std::string_view set_;
};

// Characters up to one of the set or a NUL; none is allowed.
template <std::size_t N> class ReadUntilReply : public ClonableReplyToken<ReadUntilReply<N>> {
public:
    ReadUntilReply(FixedString<N>& target, std::string_view set) : target_(&target), set_(set) {}
    void Read(InputStream& stream) override { ReplyScanner(stream).ReadUntil(*target_, set_, true); }

private:
    FixedString<N>* target_;
    std::string_view set_;
};

// Up to ten digits; no digit throws Scans::ScanErr, a value beyond the int range fails.
class IntReply : public ClonableReplyToken<IntReply> {
public:
    explicit IntReply(int& target) : target_(&target) {}
    void Read(InputStream& stream) override;

private:
    int* target_;
};

class FloatReply : public ClonableReplyToken<FloatReply> {
public:
    explicit FloatReply(float& target) : target_(&target) {}
    void Read(InputStream& stream) override { ReplyScanner(stream).ReadFloat(*target_); }

private:
    float* target_;
};

class PaddedFloatReply : public ClonableReplyToken<PaddedFloatReply> {
public:
    explicit PaddedFloatReply(float& target) : target_(&target) {}
    void Read(InputStream& stream) override { ReplyScanner(stream).ReadPaddedFloat(*target_); }

private:
    float* target_;
};

class YesNoReply : public ClonableReplyToken<YesNoReply> {
public:
    explicit YesNoReply(bool& target) : target_(&target) {}
    void Read(InputStream& stream) override;

private:
    bool* target_;
};

class DateReply : public ClonableReplyToken<DateReply> {
public:
    explicit DateReply(OptionalTime& target) : target_(&target) {}
    void Read(InputStream& stream) override { ReplyScanner(stream).ReadDate(*target_); }

private:
    OptionalTime* target_;
};

// One measurement line, dated against now (see ReplyScanner::ParseMeasurementLine).
class MeasurementLineReply : public ClonableReplyToken<MeasurementLineReply> {
public:
    MeasurementLineReply(MeasRecord& target, std::time_t now) : target_(&target), now_(now) {}
    void Read(InputStream& stream) override { ReplyScanner(stream).ParseMeasurementLine(*target_, now_); }

private:
    MeasRecord* target_;
    std::time_t now_;
};

// Owned clones of tokens, read in the order appended.
class ReplySequence : public ReplyToken {
public:
    ReplySequence& Append(const ReplyToken& token);
    void Read(InputStream& stream) override;
    std::unique_ptr<ReplyToken> Clone() const override;

private:
    ClonedTokens<ReplyToken> tokens_;
};
