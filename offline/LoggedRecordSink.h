#pragma once

#include "MeasRecord.h"

// Where the records of the logged memory go as they are read: the record upload's list.
class LoggedRecordSink {
public:
    virtual void StoreUploadedRecord(const MeasRecord& record) = 0;

protected:
    ~LoggedRecordSink() = default;
};
