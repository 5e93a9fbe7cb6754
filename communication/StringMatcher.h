#pragma once

// Streaming search for a pattern in received text: each character is fed in turn and the
// pattern has been found when the position reaches the pattern's end.
class StringMatcher {
public:
    explicit StringMatcher(const char* pattern) : start_(pattern), position_(pattern) {}

    // Feeds one character; returns the new position in the pattern.
    const char* MatchChar(char c);
    bool Found() const { return *position_ == '\0'; }

private:
    const char* start_;    // not owned
    const char* position_; // the next pattern character to match
};
