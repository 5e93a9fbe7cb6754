#pragma once

#include "FixedString.h"

// The link the protocol layer talks through; it knows nothing of the port behind it.
class DataLink {
public:
    virtual void Open() = 0;
    virtual void Close() = 0;
    // Replaces the buffer's contents with the characters received next (at least one).
    virtual void Read(LinkBuffer& buffer) = 0;
    virtual void Write(const LinkBuffer& buffer) = 0;
    // Drops what has been received and not yet read, and what still arrives until the line
    // goes quiet: the next read sees only what is sent in answer to what follows.
    virtual void DiscardInput() = 0;
    virtual ~DataLink() = default;
};
