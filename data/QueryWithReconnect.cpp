/*
 * Runs a recordset query once more, after closing and reopening the recordset, when the first
 * attempt throws a database exception.
 */
#include "QueryWithReconnect.h"

#include "DbException.h"

void QueryWithReconnect(CRecordset& recordset, CRecordset::OpenType type) {
    try {
        if (recordset.IsOpen()) {
            recordset.Requery();
        } else {
            recordset.Open(type);
        }
        return;
    } catch (const CDBException&) {
        // Closing discards the failed state, so the Open below starts over.
        recordset.Close();
    }
    recordset.Open(type);
    recordset.Requery();
}
