#pragma once

#include "DataLink.h"
#include "FixedString.h"

#include <cstddef>

// Buffered output onto the data link: a full buffer is written before the next character.
class OutputStream {
public:
    explicit OutputStream(DataLink& link) : link_(link) {}

    void Put(char c);
    // Writes the buffer through the link and empties it, even when the write fails.
    void Flush();

    const LinkBuffer& Buffer() const { return buffer_; }

private:
    DataLink& link_;
    LinkBuffer buffer_;
};

// Buffered input from the data link. Characters not yet handed out stay buffered for the
// next reader.
class InputStream {
public:
    explicit InputStream(DataLink& link) : link_(link) {}

    // The character at the read position; reads the next block from the link when the
    // buffer is used up. A failing read propagates and leaves the buffer as it was.
    char Peek();
    void Advance() { ++position_; }

    // Drops the characters received and not yet handed out (left over from an exchange that
    // failed before a new connection).
    void Discard() {
        buffer_ = LinkBuffer();
        position_ = 0;
    }

    // The characters received and not yet handed out.
    std::size_t Buffered() const { return position_ < buffer_.Length() ? buffer_.Length() - position_ : 0; }

private:
    DataLink& link_;
    LinkBuffer buffer_;
    std::size_t position_ = 0;
};
