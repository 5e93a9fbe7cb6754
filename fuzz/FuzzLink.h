#pragma once

#include "DataLink.h"
#include "Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// A data link that delivers a fixed input in blocks of at most a link buffer and then
// fails the next read the way a silent monitor does.
class FuzzLink : public DataLink {
public:
    FuzzLink(const std::uint8_t* data, std::size_t size)
        : input_(reinterpret_cast<const char*>(data), size) {}

    void Open() override {}
    void Close() override {}
    void Write(const LinkBuffer&) override {}
    void DiscardInput() override {} // the input is what is being parsed

    void Read(LinkBuffer& buffer) override {
        if (input_.empty()) {
            throw CommException(CommException::Read);
        }
        buffer.Clear();
        while (!input_.empty() && buffer.Append(input_.front())) {
            input_.remove_prefix(1);
        }
    }

private:
    std::string_view input_;
};
