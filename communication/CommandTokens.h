#pragma once

#include "ClonedTokens.h"
#include "Streams.h"

#include <memory>
#include <string_view>

// One piece of a command line. A command line is a sequence of tokens.
class CommandToken {
public:
    virtual void Write(OutputStream& stream) const = 0;
    virtual std::unique_ptr<CommandToken> Clone() const = 0;
    virtual ~CommandToken() = default;

protected:
    // Puts each character of text.
    static void PutText(OutputStream& stream, std::string_view text);
};

// Implements Clone for a token class by copying it.
template <typename Derived> class ClonableCommandToken : public CommandToken {
public:
    std::unique_ptr<CommandToken> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class CharToken : public ClonableCommandToken<CharToken> {
public:
    explicit CharToken(char c) : c_(c) {}
    void Write(OutputStream& stream) const override;

private:
    char c_;
};

// A literal text of the program (not owned).
class StringToken : public ClonableCommandToken<StringToken> {
public:
    explicit StringToken(std::string_view text) : text_(text) {}
    void Write(OutputStream& stream) const override;

private:
    std::string_view text_;
};

// Decimal, '-' when negative, no leading zeros or blanks.
class IntToken : public ClonableCommandToken<IntToken> {
public:
    explicit IntToken(int value) : value_(value) {}
    void Write(OutputStream& stream) const override;

private:
    int value_;
};

// "Y" or "N".
class YesNoToken : public ClonableCommandToken<YesNoToken> {
public:
    explicit YesNoToken(bool flag) : flag_(flag) {}
    void Write(OutputStream& stream) const override;

private:
    bool flag_;
};

// Fixed notation with that many decimals; with fewer than one decimal the exponent
// notation 1.000000E+02.
class FloatToken : public ClonableCommandToken<FloatToken> {
public:
    FloatToken(float value, int decimals) : value_(value), decimals_(decimals) {}
    void Write(OutputStream& stream) const override;

private:
    float value_;
    int decimals_;
};

// As FloatToken, but the no-value marker is written "1.0E32".
class LimitFloatToken : public ClonableCommandToken<LimitFloatToken> {
public:
    LimitFloatToken(float value, int decimals) : value_(value), decimals_(decimals) {}
    void Write(OutputStream& stream) const override;

private:
    float value_;
    int decimals_;
};

// A count of minutes written as hours and minutes between double quotes: "01:30".
class TimePairToken : public ClonableCommandToken<TimePairToken> {
public:
    explicit TimePairToken(int minutes) : minutes_(minutes) {}
    void Write(OutputStream& stream) const override;

private:
    int minutes_;
};

// Owned clones of tokens, written in the order appended.
class CommandSequence : public CommandToken {
public:
    CommandSequence& Append(const CommandToken& token);
    void Write(OutputStream& stream) const override;
    std::unique_ptr<CommandToken> Clone() const override;

private:
    ClonedTokens<CommandToken> tokens_;
};
