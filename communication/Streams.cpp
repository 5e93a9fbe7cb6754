/*
 * Buffers characters to and from the data link, writing full buffers and reading blocks as needed.
 */
#include "Streams.h"

void OutputStream::Put(char c) {
    if (buffer_.Full()) {
        Flush();
    }
    buffer_.Append(c);
}

void OutputStream::Flush() {
    try {
        link_.Write(buffer_);
    } catch (...) {
        buffer_.Clear();
        throw;
    }
    buffer_.Clear();
}

char InputStream::Peek() {
    while (position_ >= buffer_.Length()) {
        LinkBuffer block;
        link_.Read(block);
        // Keeps any overshoot: with length 10 and position 10, reading resumes at 0 in the new
        // block.
        position_ -= buffer_.Length();
        buffer_ = block;
    }
    return buffer_[position_];
}
