#pragma once

#include "StringTable.h"

#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>

// The offline program's string table, read once from its source file in the source tree.
inline const StringTable& OfflineStringsFromSource() {
    static const StringTable table = [] {
        QFile file(QString::fromLocal8Bit(std::getenv("TARN_SOURCE_DIR")) +
                   QStringLiteral("/resources/offline/offline.strings"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the offline program's string table";
        return StringTable::Parse(QString::fromUtf8(file.readAll()));
    }();
    return table;
}
