#pragma once

#include <QString>
#include <map>

// The texts of one program, addressed by the program's own string ids. A text shared by several
// programs may stand under another id in each; shared code loads a text by the id of the program
// it runs in, through the program's table installed below.
class StringTable {
public:
    StringTable() = default;
    StringTable(std::initializer_list<std::pair<const int, QString>> entries) : texts_(entries) {}

    // Reads a table from its source form: one entry a line, `<id> "<text>"`, with the escapes \n,
    // \t, \" and \\ inside the quotes; blank lines and lines starting with '#' are skipped.
    // Throws std::runtime_error naming the line of a malformed entry or a repeated id.
    static StringTable Parse(const QString& source);

    void Set(int id, const QString& text) { texts_[id] = text; }
    bool Contains(int id) const { return texts_.count(id) != 0; }
    // The text of the id, or an empty text when the table has none.
    QString Load(int id) const;
    std::size_t Size() const { return texts_.size(); }

private:
    std::map<int, QString> texts_;
};

// The running program's table. Until a program installs one, every id loads an empty text.
const StringTable& ProgramStrings();
void InstallProgramStrings(const StringTable* table);
QString LoadProgramString(int id);

// Installs a table for the lifetime of the object and puts the previous one back afterwards.
class ScopedProgramStrings {
public:
    explicit ScopedProgramStrings(const StringTable& table);
    ~ScopedProgramStrings();
    ScopedProgramStrings(const ScopedProgramStrings&) = delete;
    ScopedProgramStrings& operator=(const ScopedProgramStrings&) = delete;

private:
    const StringTable* previous_;
};

// A printf-style text of the string table filled with its arguments ("%d", "%02d", "%.2f").
template <typename... Args> QString FormatText(const QString& format, Args... args) {
    return QString::asprintf(format.toUtf8().constData(), args...);
}
