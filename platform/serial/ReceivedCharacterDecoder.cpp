/*
 * Runs each received byte through a small state machine chosen by the mode given to Reset. Feed
 * returns nothing while a mark sequence is still open, and it only ever sets the caller's error
 * flag, never clears it.
 */
#include "ReceivedCharacterDecoder.h"

void ReceivedCharacterDecoder::Reset(Mode mode, char replacement) {
    mode_ = mode;
    replacement_ = replacement;
    markState_ = 0;
}

std::optional<char> ReceivedCharacterDecoder::Feed(unsigned char byte, bool& error) {
    switch (mode_) {
    case Mode::Plain:
        break;
    case Mode::SevenBitLine:
        if ((byte & 0x80) != 0) {
            error = true;
            return replacement_;
        }
        break;
    case Mode::ParityMarks:
        if (markState_ == 0 && byte == 0xFF) {
            markState_ = 1;
            return std::nullopt;
        }
        if (markState_ == 1 && byte == 0x00) {
            markState_ = 2;
            return std::nullopt;
        }
        // The third byte of 0xFF 0x00 c is the character that came with an error; c itself is
        // dropped and the replacement is stored.
        if (markState_ == 2) {
            markState_ = 0;
            error = true;
            return replacement_;
        }
        markState_ = 0; // 0xFF 0xFF is one 0xFF
        break;
    }
    return static_cast<char>(byte);
}
