#pragma once

#include "CRecordset.h"

// Runs the recordset's query: a requery when it is open, else an open of the type. When that
// fails with a database exception, the connection is closed, the recordset opened again and
// requeried once more; a second failure passes to the caller.
void QueryWithReconnect(CRecordset& recordset, CRecordset::OpenType type = CRecordset::dynaset);
