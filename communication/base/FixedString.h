#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// A text of fixed capacity N with a length and a terminating NUL. Nothing here
// truncates: an append that would overflow returns false and leaves the text as it was.
template <std::size_t N> class FixedString {
public:
    static constexpr std::size_t Capacity = N;

    FixedString() { chars_[0] = '\0'; }
    explicit FixedString(std::string_view text) {
        chars_[0] = '\0';
        Assign(text);
    }

    template <std::size_t M> FixedString& operator=(const FixedString<M>& other) {
        static_assert(M <= N, "assignment would not fit");
        Assign(other.View());
        return *this;
    }

    std::size_t Length() const { return length_; }
    bool Empty() const { return length_ == 0; }
    bool Full() const { return length_ == N; }
    const char* CStr() const { return chars_.data(); }
    char* Data() { return chars_.data(); }
    std::string_view View() const { return {chars_.data(), length_}; }
    std::string Str() const { return std::string(View()); }

    char operator[](std::size_t index) const { return chars_[index]; }
    char& operator[](std::size_t index) { return chars_[index]; }

    void Clear() {
        length_ = 0;
        chars_[0] = '\0';
    }

    // Sets the length after the characters were written through Data(); at most N.
    bool SetLength(std::size_t length) {
        if (length > N) {
            return false;
        }
        length_ = length;
        chars_[length_] = '\0';
        return true;
    }

    bool Assign(std::string_view text) {
        if (text.size() > N) {
            return false;
        }
        std::memcpy(chars_.data(), text.data(), text.size());
        return SetLength(text.size());
    }

    bool Append(char c) {
        if (length_ == N) {
            return false;
        }
        chars_[length_] = c;
        return SetLength(length_ + 1);
    }

    bool Append(std::string_view text) {
        if (text.size() > N - length_) {
            return false;
        }
        std::memcpy(chars_.data() + length_, text.data(), text.size());
        return SetLength(length_ + text.size());
    }

    friend bool operator==(const FixedString& a, std::string_view b) { return a.View() == b; }

private:
    std::size_t length_ = 0;
    std::array<char, N + 1> chars_{};
};

// The buffer of the streams and the data link.
using LinkBuffer = FixedString<160>;
