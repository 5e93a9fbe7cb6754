/*
 * Tests how each reply token reads its part of a monitor reply from an InputStream. For each case
 * the simulated monitor sends raw text, one token reads it, and the case classifies the result by
 * what was thrown: nothing, a CommException for a read, or a Scans::ScanErr. Each case checks the
 * stored values and the character left at the head of the stream, which shows how far the token
 * consumed even when it failed. A second test builds a ReplySequence, clones it and has the clone
 * read its tokens in the order they were appended.
 */
#include "MeasRecord.h"
#include "ProtocolFixture.h"

#include <functional>

namespace {

// The three outcomes are no exception, CommException with operation Read, and Scans::ScanErr.
enum class Outcome { Read, ReadError, ScanError };

struct ReplyCase {
    const char* name;
    std::string received;
    // Runs exactly one token against the case's stream; the token writes into the test's locals by
    // reference.
    std::function<void(InputStream&)> read;
    Outcome outcome;
    std::function<void()> check; // the values stored (for Outcome::Read)
    char next;                   // the next character left unread
};

class ReplyTokenTest : public ProtocolFixture {};

TEST_F(ReplyTokenTest, TokensReadTheirGrammar) {
    float f = 0;
    int i = 0;
    bool flag = false;
    OptionalTime date;
    FixedString<5> five;
    FixedString<11> eleven;
    // Returns a check that captures f by reference and the expected value by copy, so f is read
    // only after the token has run.
    const auto floatIs = [&](float expected) { return [&f, expected] { EXPECT_FLOAT_EQ(f, expected); }; };
    const auto noValue = [&] { EXPECT_EQ(f, NoValue); };
    // The date cases show the year rules: 99 becomes 1999, 00 becomes 2000, 45 is clamped to 2037,
    // and month 13 with day 40 falls back to January 1.
    const auto dateIs = [&](int year, int month, int day) {
        return [&date, year, month, day] {
            EXPECT_TRUE(date.IsSet());
            EXPECT_EQ(date.time, LocalTime(year, month, day));
        };
    };
    // Used where the outcome is an exception, since nothing was stored.
    const auto none = [] {};
    // 81 digits is past what FloatReply accepts; that case expects a read error with a '1' still
    // unread.
    const std::string digits81(81, '1');
    // Points to note: plain dots give NoValue but padded dots give 0. ".5" stops after the dot and
    // leaves '5'. Ten digits that overflow are all consumed before failing, while eleven digits
    // fail with one digit left. IntReply throws ScanErr on a letter, but ReplyScanner::ReadInt
    // throws CommException. ReadUntilReply stops at NUL, while the scanner's ReadUntil keeps the
    // NUL.
    const ReplyCase cases[] = {
        {"FloatUnderscores", "____,", [&](InputStream& s) { FloatReply(f).Read(s); }, Outcome::Read, noValue,
         ','},
        {"FloatDots", "...,", [&](InputStream& s) { FloatReply(f).Read(s); }, Outcome::Read, noValue, ','},
        {"FloatExponent", "1.5E-03,", [&](InputStream& s) { FloatReply(f).Read(s); }, Outcome::Read,
         floatIs(0.0015f), ','},
        {"FloatNothing", ",", [&](InputStream& s) { FloatReply(f).Read(s); }, Outcome::ReadError, none, ','},
        {"FloatLeadingDot", ".5,", [&](InputStream& s) { FloatReply(f).Read(s); }, Outcome::Read, noValue,
         '5'},
        {"FloatTooLong", digits81 + ",", [&](InputStream& s) { FloatReply(f).Read(s); }, Outcome::ReadError,
         none, '1'},
        {"PaddedBlanks", "   12.5\r", [&](InputStream& s) { PaddedFloatReply(f).Read(s); }, Outcome::Read,
         floatIs(12.5f), '\r'},
        {"PaddedUnderscores", "___\r", [&](InputStream& s) { PaddedFloatReply(f).Read(s); }, Outcome::Read,
         noValue, '\r'},
        {"PaddedDots", "...\r", [&](InputStream& s) { PaddedFloatReply(f).Read(s); }, Outcome::Read,
         floatIs(0.0f), '\r'},
        {"IntLetter", "X", [&](InputStream& s) { IntReply(i).Read(s); }, Outcome::ScanError, none, 'X'},
        {"IntLargest", "2147483647\r", [&](InputStream& s) { IntReply(i).Read(s); }, Outcome::Read,
         [&] { EXPECT_EQ(i, 2147483647); }, '\r'},
        {"IntTenDigitsOverflow", "9999999999\r", [&](InputStream& s) { IntReply(i).Read(s); },
         Outcome::ReadError, none, '\r'},
        {"IntElevenDigits", "12345678901\r", [&](InputStream& s) { IntReply(i).Read(s); }, Outcome::ReadError,
         none, '1'},
        {"ScannerIntLetter", "X", [&](InputStream& s) { ReplyScanner(s).ReadInt(i); }, Outcome::ReadError,
         none, 'X'},
        {"YesNoY", "Y\r", [&](InputStream& s) { YesNoReply(flag).Read(s); }, Outcome::Read,
         [&] { EXPECT_TRUE(flag); }, '\r'},
        {"YesNoOther", "y\r", [&](InputStream& s) { YesNoReply(flag).Read(s); }, Outcome::ReadError, none,
         'y'},
        {"DateNotSet", "__________\"", [&](InputStream& s) { DateReply(date).Read(s); }, Outcome::Read,
         [&] { EXPECT_FALSE(date.IsSet()); }, '"'},
        {"DateShortUnderscores", "_____\"", [&](InputStream& s) { DateReply(date).Read(s); },
         Outcome::ReadError, none, '"'},
        {"Date1999", "99-12-31\"", [&](InputStream& s) { DateReply(date).Read(s); }, Outcome::Read,
         dateIs(1999, 12, 31), '"'},
        {"DateFullYear", "1998-05-01\"", [&](InputStream& s) { DateReply(date).Read(s); }, Outcome::Read,
         dateIs(1998, 5, 1), '"'},
        {"DateYearOutOfRange", "45-01-01\"", [&](InputStream& s) { DateReply(date).Read(s); }, Outcome::Read,
         dateIs(2037, 1, 1), '"'},
        {"DateMonthDayOutOfRange", "00-13-40\"", [&](InputStream& s) { DateReply(date).Read(s); },
         Outcome::Read, dateIs(2000, 1, 1), '"'},
        {"ExpectStringDiffers", "abd", [&](InputStream& s) { ExpectStringReply("abc").Read(s); },
         Outcome::ReadError, none, 'd'},
        {"ReadWhile", "12__9x", [&](InputStream& s) { ReadWhileReply<5>(five, "0123456789_").Read(s); },
         Outcome::Read, [&] { EXPECT_EQ(five, "12__9"); }, 'x'},
        {"ReadWhileNone", "x", [&](InputStream& s) { ReadWhileReply<5>(five, "0123456789_").Read(s); },
         Outcome::Read, [&] { EXPECT_EQ(five, ""); }, 'x'},
        {"ReadWhileOverflow", "123456",
         [&](InputStream& s) { ReadWhileReply<5>(five, "0123456789").Read(s); }, Outcome::ReadError, none,
         '6'},
        {"ReadUntil", "A12345,", [&](InputStream& s) { ReadUntilReply<11>(eleven, ",").Read(s); },
         Outcome::Read, [&] { EXPECT_EQ(eleven, "A12345"); }, ','},
        {"ReadUntilStopsAtNul", std::string("ab\0,", 4),
         [&](InputStream& s) { ReadUntilReply<11>(eleven, ",").Read(s); }, Outcome::Read,
         [&] { EXPECT_EQ(eleven, "ab"); }, '\0'},
        {"ScannerReadUntilPassesNul", std::string("ab\0,", 4),
         [&](InputStream& s) { ReplyScanner(s).ReadUntil(eleven, ","); }, Outcome::Read,
         [&] { EXPECT_EQ(eleven.View(), std::string_view("ab\0", 3)); }, ','},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reads through its own stream on the fixture's link.
        InputStream stream(link);
        // The text is sent without any command line, so nothing but the token's read takes it.
        monitor.SendRaw(c.received);
        try {
            c.read(stream);
            EXPECT_EQ(c.outcome, Outcome::Read);
            c.check();
        } catch (const CommException& error) {
            EXPECT_EQ(c.outcome, Outcome::ReadError);
            EXPECT_EQ(error.GetOperation(), CommException::Read);
        } catch (Scans::ScanErr error) {
            EXPECT_EQ(c.outcome, Outcome::ScanError);
            // The scan error carried is expected to be 0.
            EXPECT_EQ(error, 0);
        }
        // Checked after every outcome, so a failing token must also leave the stream where the
        // case says.
        EXPECT_EQ(stream.Peek(), c.next);
        // Drop the rest before the next case.
        while (stream.Buffered() > 0) {
            stream.Advance();
        }
    }
}

TEST_F(ReplyTokenTest, SequenceReadsItsClonesInOrder) {
    FixedString<5> model;
    int number = 0;
    ReplySequence sequence;
    // Append returns the sequence, so calls chain. The tokens are read in the order appended.
    sequence.Append(ExpectStringReply("M="))
        .Append(ReadWhileReply<5>(model, "0123456789"))
        .Append(ExpectCharReply(';'));
    sequence.Append(IntReply(number));
    // The clone alone is read; its tokens still write into model and number, as the checks show.
    const std::unique_ptr<ReplyToken> copy = sequence.Clone();
    monitor.SendRaw("M=1412;77\r");
    // Uses the protocol's own input stream rather than a new one.
    copy->Read(protocol.Input());
    EXPECT_EQ(model, "1412");
    EXPECT_EQ(number, 77);
    // IntReply stops before the '\r' and leaves it unread.
    EXPECT_EQ(protocol.Input().Peek(), '\r');
}

} // namespace
