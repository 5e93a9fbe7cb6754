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
    virtual ~DataLink() = default;
};
