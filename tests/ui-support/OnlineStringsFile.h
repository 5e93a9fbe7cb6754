#pragma once

#include "StringTable.h"

#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>

// The online program's string table, read once from its source file in the source tree.
inline const StringTable& OnlineStringsFromSource() {
    static const StringTable table = [] {
        QFile file(QString::fromLocal8Bit(std::getenv("TARN_SOURCE_DIR")) +
                   QStringLiteral("/resources/online/online.strings"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the online program's string table";
        return StringTable::Parse(QString::fromUtf8(file.readAll()));
    }();
    return table;
}
