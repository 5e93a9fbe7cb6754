#pragma once

#include "OnlineStringsFile.h"

// The offline program's string table, read once from its source file in the source tree.
inline const StringTable& OfflineStringsFromSource() {
    static const StringTable table = ProgramStringsFromSource(QStringLiteral("offline/offline.strings"));
    return table;
}
