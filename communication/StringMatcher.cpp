#include "StringMatcher.h"

const char* StringMatcher::MatchChar(char c) {
    while (c == '\0' || c != *position_) {
        if (position_ == start_) {
            return position_;
        }
        // Start again and feed what had matched, but its first character, so the longest
        // matched tail that also starts the pattern survives.
        const char* matchedEnd = position_;
        position_ = start_;
        for (const char* p = start_ + 1; p < matchedEnd; ++p) {
            MatchChar(*p);
        }
    }
    return ++position_;
}
