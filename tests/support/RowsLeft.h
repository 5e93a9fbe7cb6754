#pragma once

// The rows of an open recordset from the one it stands on to its end; it is left at its end.
template <class Recordset>
int RowsLeft(Recordset& rows) {
    int count = 0;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        ++count;
    }
    return count;
}
