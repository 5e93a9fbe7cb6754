#pragma once

#include "CDatabase.h"

// One transaction on a connection: from construction every statement of the connection belongs to
// it; Commit makes its changes lasting, and without a commit they are rolled back when the object
// goes.
class ManualCommit {
public:
    explicit ManualCommit(CDatabase& database);
    ~ManualCommit();
    ManualCommit(const ManualCommit&) = delete;
    ManualCommit& operator=(const ManualCommit&) = delete;

    // Throws CDBException when the changes could not be committed (they are then rolled back).
    void Commit();

private:
    void End(SQLSMALLINT completion);

    CDatabase& database_;
    bool open_ = true;
};
