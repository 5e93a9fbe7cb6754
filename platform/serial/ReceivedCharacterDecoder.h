#pragma once

#include <optional>

// Turns the bytes the driver delivers into the characters received. With parity marking the
// driver flags a character received with an error as 0xFF 0x00 c and doubles a real 0xFF; on a
// pseudo-terminal standing in for a seven-bit line, a byte with the eighth bit set is a
// character such a line cannot carry. Either error gives the replacement character.
class ReceivedCharacterDecoder {
public:
    enum class Mode { Plain, ParityMarks, SevenBitLine };

    void Reset(Mode mode, char replacement);
    // Forgets a mark sequence begun and not completed; the mode stays.
    void Restart() { markState_ = 0; }
    // The character to store, if the byte completes one; error is set when it came with an error.
    std::optional<char> Feed(unsigned char byte, bool& error);

private:
    Mode mode_ = Mode::Plain;
    char replacement_ = 0x14;
    int markState_ = 0; // bytes of a mark sequence seen: 1 after 0xFF, 2 after 0xFF 0x00
};
