/*
 * Tests how ReceivedCharacterDecoder turns raw received bytes into characters in each mode. Plain
 * passes every byte. ParityMarks strips mark sequences and puts the error character in place of a
 * marked character. SevenBitLine replaces bytes that have the high bit set. Each case feeds its
 * bytes one at a time and collects whatever Feed returns.
 */
#include "ReceivedCharacterDecoder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Mode = ReceivedCharacterDecoder::Mode;

TEST(ReceivedCharacterDecoderTest, DecodesMarksAndFlagsErrors) {
    const struct {
        const char* name;
        Mode mode;
        std::string bytes;
        std::string characters;
        bool error;
    } cases[] = {
        {"PlainPassesAll", Mode::Plain, std::string("a\xFF\0\xBF", 4), std::string("a\xFF\0\xBF", 4), false},
        {"MarkedError", Mode::ParityMarks, std::string("a\xFF\0xb", 5),
         "a\x14"
         "b",
         true},
        {"DoubledMarkIsOneByte", Mode::ParityMarks,
         "a\xFF\xFF"
         "b",
         "a\xFF"
         "b",
         false},
        {"NulPassesWithMarks", Mode::ParityMarks, std::string("\0\r\n", 3), std::string("\0\r\n", 3), false},
        {"SevenBitLine", Mode::SevenBitLine, "ok\xBF\r", "ok\x14\r", true},
        {"SevenBitLineClean", Mode::SevenBitLine, "Z&W Tarn\r\n\n", "Z&W Tarn\r\n\n", false},
    };
    for (const auto& c : cases) {
        ReceivedCharacterDecoder decoder;
        // Reset sets the mode and the character substituted for each flagged byte, which is why
        // the expected strings hold '\x14' at those places.
        decoder.Reset(c.mode, '\x14');
        std::string characters;
        bool error = false;
        for (const char byte : c.bytes) {
            // Feed returns nothing while a mark sequence is still incomplete. The test never
            // clears error, so after the loop it tells whether any byte in the case was flagged.
            if (const auto character = decoder.Feed(static_cast<unsigned char>(byte), error)) {
                characters += *character;
            }
        }
        EXPECT_EQ(characters, c.characters) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(ReceivedCharacterDecoderTest, MarkSplitAcrossReadsIsKept) {
    ReceivedCharacterDecoder decoder;
    decoder.Reset(Mode::ParityMarks, '\x14');
    bool error = false;
    // The decoder keeps a partial mark between calls: 0xFF and then 0x00 yield nothing, and the
    // next byte comes back as the error character with error set.
    EXPECT_FALSE(decoder.Feed(0xFF, error));
    EXPECT_FALSE(decoder.Feed(0x00, error));
    EXPECT_EQ(decoder.Feed('q', error), '\x14');
    EXPECT_TRUE(error);
}

} // namespace
