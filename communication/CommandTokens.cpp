/*
 * Writes each command token's text to an output stream one character at a time. Numbers are first
 * formatted with snprintf into a 64-byte buffer. A CommandSequence owns clones of the tokens
 * appended to it and writes them in append order; since it is itself a token, sequences can nest.
 */
#include "CommandTokens.h"

#include "MeasRecord.h"

#include <cstdio>

namespace {

// snprintf returns the length the whole text would need, so the loop also stops at 63 characters:
// longer output is cut there instead of reading past the buffer.
template <typename... Args> void PutFormatted(OutputStream& stream, const char* format, Args... args) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, format, args...);
    for (int i = 0; i < length && i < static_cast<int>(sizeof text) - 1; ++i) {
        stream.Put(text[i]);
    }
}

// Decimals 2 turns 3.14159 into "3.14"; decimals 0 or below turns 100 into "1.000000E+02".
void PutFloat(OutputStream& stream, float value, int decimals) {
    if (decimals >= 1) {
        PutFormatted(stream, "%.*f", decimals, static_cast<double>(value));
    } else {
        PutFormatted(stream, "%.6E", static_cast<double>(value));
    }
}

} // namespace

void CommandToken::PutText(OutputStream& stream, std::string_view text) {
    for (const char c : text) {
        stream.Put(c);
    }
}

void CharToken::Write(OutputStream& stream) const {
    stream.Put(c_);
}

void StringToken::Write(OutputStream& stream) const {
    PutText(stream, text_);
}

void IntToken::Write(OutputStream& stream) const {
    PutFormatted(stream, "%d", value_);
}

void YesNoToken::Write(OutputStream& stream) const {
    stream.Put(flag_ ? 'Y' : 'N');
}

void FloatToken::Write(OutputStream& stream) const {
    PutFloat(stream, value_, decimals_);
}

void LimitFloatToken::Write(OutputStream& stream) const {
    // The comparison is exact, so only the marker itself, not a nearby value, becomes "1.0E32".
    if (value_ == NoValue) {
        PutText(stream, "1.0E32");
        return;
    }
    PutFloat(stream, value_, decimals_);
}

void TimePairToken::Write(OutputStream& stream) const {
    // 90 minutes gives 90 / 60 = 1 and 90 % 60 = 30, written "01:30" with the quotes.
    PutFormatted(stream, "\"%02d:%02d\"", minutes_ / 60, minutes_ % 60);
}

CommandSequence& CommandSequence::Append(const CommandToken& token) {
    tokens_.Add(token);
    return *this;
}

void CommandSequence::Write(OutputStream& stream) const {
    for (const auto& token : tokens_) {
        token->Write(stream);
    }
}

std::unique_ptr<CommandToken> CommandSequence::Clone() const {
    return std::make_unique<CommandSequence>(*this);
}
