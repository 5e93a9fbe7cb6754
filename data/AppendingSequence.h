#pragma once

// The sequence that follows a closed one: appended as a part of the close, and read again from
// the database when the close could not be stored.
class AppendingSequence {
public:
    virtual ~AppendingSequence() = default;
    virtual void AppendSequence() = 0;
    virtual void ReloadAfterFailedChange() = 0;
};
