/*
 * Tests StringMatcher, which is fed one character at a time and reports whether the pattern ended
 * exactly at the last character. The cases cover a pattern at the end of other text, a partial
 * match that restarts inside itself, a truncated pattern and an embedded NUL. The second test
 * follows the pointer MatchChar returns, which points to the next pattern character still
 * expected.
 */
#include "StringMatcher.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Feeds every character and tells whether the pattern ended up found after the last one.
bool FoundAfter(const std::string& input, const char* pattern) {
    StringMatcher matcher(pattern);
    for (const char c : input) {
        matcher.MatchChar(c);
    }
    // Only the state after the last character counts, so a pattern seen earlier in the input and
    // then passed would not count.
    return matcher.Found();
}

TEST(StringMatcherTest, FindsThePatternAfterAnyText) {
    // "Z&Z&W" must still match: the second "Z&" restarts the match rather than being lost.
    const char* pattern = "Z&W Tarn\r\n\n";
    const struct {
        std::string input;
        bool found;
    } cases[] = {
        {"xxZ&WZ&W Tarn\r\n\n", true},
        {"Z&Z&W Tarn\r\n\n", true},
        {"Z&W Tarn\r\n\n", true},
        {"1.0,2.0,X0,ab,3 10:00:00\r\n\nZ&W Tarn\r\n\n", true},
        {"Z&W Tarn\r\n", false},
        {"Z&W Tar\r\n\n", false},
        {std::string("Z&W\0 Tarn\r\n\n", 12), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FoundAfter(c.input, pattern), c.found) << c.input;
    }
}

TEST(StringMatcherTest, OverlappingStartSurvives) {
    EXPECT_TRUE(FoundAfter("aabaab", "aab"));
    EXPECT_TRUE(FoundAfter("abababc", "ababc"));
    StringMatcher matcher("ab");
    // 'x' matches nothing, so the pointer returned is the pattern's start.
    const char* start = matcher.MatchChar('x');
    EXPECT_EQ(matcher.MatchChar('a'), start + 1);
    // A second 'a' breaks "aa" but itself starts the match again, so the position stays at start +
    // 1.
    EXPECT_EQ(matcher.MatchChar('a'), start + 1);
    // Reaching the terminating NUL means the whole pattern has matched.
    EXPECT_EQ(*matcher.MatchChar('b'), '\0');
}

} // namespace
