#pragma once

#include "DataLink.h"

class DataLinkRs232;

// Forwards each DataLink operation to the serial link.
class DataLinkAdapter : public DataLink {
public:
    explicit DataLinkAdapter(DataLinkRs232& link) : link_(&link) {}

    void Open() override;
    void Close() override;
    void Read(LinkBuffer& buffer) override;
    void Write(const LinkBuffer& buffer) override;
    void DiscardInput() override;

private:
    DataLinkRs232* link_; // not owned
};
