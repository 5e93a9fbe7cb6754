/*
 * Lets the protocol layer use the serial link through the DataLink interface by forwarding each
 * call to a DataLinkRs232 that must outlive the adapter.
 */
#include "DataLinkAdapter.h"

#include "DataLinkRs232.h"

void DataLinkAdapter::Open() {
    link_->Open();
}

void DataLinkAdapter::Close() {
    link_->Close();
}

void DataLinkAdapter::Read(LinkBuffer& buffer) {
    link_->Read(buffer);
}

void DataLinkAdapter::Write(const LinkBuffer& buffer) {
    link_->Write(buffer);
}

void DataLinkAdapter::DiscardInput() {
    link_->DiscardInput();
}
