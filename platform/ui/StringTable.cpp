/*
 * Turns the source form of a string table into id/text pairs, and holds one file-wide pointer to
 * the installed table, which ProgramStrings and LoadProgramString read and ScopedProgramStrings
 * swaps. Parse throws at the first malformed line and names its 1-based number, so a partial table
 * is never returned.
 */
#include "StringTable.h"

#include <QStringList>
#include <stdexcept>

namespace {

// Not owned: an installed table must outlive its installation. Null makes every lookup fall back
// to the empty table.
const StringTable* installedTable = nullptr;

[[noreturn]] void FailAt(int lineNumber, const char* what) {
    throw std::runtime_error("String table line " + std::to_string(lineNumber) + ": " + what);
}

// Decodes escapes up to the closing quote; only whitespace may follow that quote.
QString ReadQuoted(const QString& line, qsizetype start, int lineNumber) {
    if (start >= line.size() || line[start] != u'"') {
        FailAt(lineNumber, "text must stand in double quotes");
    }
    QString text;
    for (qsizetype i = start + 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            if (!line.mid(i + 1).trimmed().isEmpty()) {
                FailAt(lineNumber, "characters after the closing quote");
            }
            return text;
        }
        if (c != u'\\') {
            text += c;
            continue;
        }
        // A backslash as the last character leaves the loop, and the line is reported as missing
        // its closing quote.
        if (++i >= line.size()) {
            break;
        }
        switch (line[i].unicode()) {
        case 'n':
            text += u'\n';
            break;
        case 't':
            text += u'\t';
            break;
        case '"':
        case '\\':
            text += line[i];
            break;
        default:
            FailAt(lineNumber, "unknown escape");
        }
    }
    FailAt(lineNumber, "missing closing quote");
}

} // namespace

StringTable StringTable::Parse(const QString& source) {
    StringTable table;
    const QStringList lines = source.split(u'\n');
    for (int index = 0; index < lines.size(); ++index) {
        const int lineNumber = index + 1;
        // Trimming also drops a trailing carriage return, so CRLF sources parse. Skipped lines
        // still count toward the reported line number.
        const QString line = lines[index].trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        // Only the leading digits form the id, so a sign, no digits at all or a value too large
        // for int makes toInt fail.
        qsizetype digitsEnd = 0;
        while (digitsEnd < line.size() && line[digitsEnd].isDigit()) {
            ++digitsEnd;
        }
        bool ok = false;
        const int id = line.left(digitsEnd).toInt(&ok);
        if (!ok) {
            FailAt(lineNumber, "entry must start with its id");
        }
        // No space is required between the id and the opening quote.
        qsizetype textStart = digitsEnd;
        while (textStart < line.size() && line[textStart].isSpace()) {
            ++textStart;
        }
        if (table.Contains(id)) {
            FailAt(lineNumber, "id already used");
        }
        table.Set(id, ReadQuoted(line, textStart, lineNumber));
    }
    return table;
}

QString StringTable::Load(int id) const {
    const auto found = texts_.find(id);
    return found == texts_.end() ? QString() : found->second;
}

const StringTable& ProgramStrings() {
    static const StringTable empty;
    return installedTable != nullptr ? *installedTable : empty;
}

void InstallProgramStrings(const StringTable* table) {
    installedTable = table;
}

QString LoadProgramString(int id) {
    return ProgramStrings().Load(id);
}

// Remembers the table installed before, so nested scopes restore in reverse order.
ScopedProgramStrings::ScopedProgramStrings(const StringTable& table) : previous_(installedTable) {
    installedTable = &table;
}

ScopedProgramStrings::~ScopedProgramStrings() {
    installedTable = previous_;
}
