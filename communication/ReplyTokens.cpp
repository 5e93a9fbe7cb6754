/*
 * Reads for the reply tokens that need more than one scanner call, and for the sequence that reads
 * its owned tokens in the order they were appended.
 */
#include "ReplyTokens.h"

void IntReply::Read(InputStream& stream) {
    // No digit throws Scans::ScanError, unlike the CommException of the other tokens; an overflow
    // still throws CommException from ReadDigits.
    if (!ReplyScanner(stream).ReadDigits(*target_)) {
        throw Scans::ScanError;
    }
}

void YesNoReply::Read(InputStream& stream) {
    ReplyScanner scanner(stream);
    const char c = scanner.Peek();
    // Any character but Y or N fails without being consumed.
    if (c != 'Y' && c != 'N') {
        throw CommException(CommException::Read);
    }
    scanner.Advance();
    *target_ = c == 'Y';
}

ReplySequence& ReplySequence::Append(const ReplyToken& token) {
    tokens_.Add(token);
    return *this;
}

void ReplySequence::Read(InputStream& stream) {
    // A token that throws stops the sequence; the later tokens are not read.
    for (const auto& token : tokens_) {
        token->Read(stream);
    }
}

std::unique_ptr<ReplyToken> ReplySequence::Clone() const {
    return std::make_unique<ReplySequence>(*this);
}
