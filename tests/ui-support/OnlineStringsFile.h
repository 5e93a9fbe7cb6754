#pragma once

#include "StringTable.h"

#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>

// A program's string table read from its source file in the source tree ("online/online.strings"
// below resources/).
inline StringTable ProgramStringsFromSource(const QString& path) {
    QFile file(QString::fromLocal8Bit(std::getenv("TARN_SOURCE_DIR")) + QStringLiteral("/resources/") + path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return StringTable::Parse(QString::fromUtf8(file.readAll()));
}

// The online program's string table, read once from its source file in the source tree.
inline const StringTable& OnlineStringsFromSource() {
    static const StringTable table = ProgramStringsFromSource(QStringLiteral("online/online.strings"));
    return table;
}
