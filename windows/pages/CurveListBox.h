#pragma once

#include "CurveEntry.h"

#include <QListWidget>
#include <QMetaType>

Q_DECLARE_METATYPE(CurveEntry)

// The curves of an axis page or the columns of the numeric window's page, each drawn as a line
// sample (not for columns) and "<letter>: <gas> (<unit>)". Each item holds its own copy of the
// entry, so the list is the page's list of curves.
class CCurveListBox : public QListWidget {
public:
    static constexpr int ItemHeight = 17;

    explicit CCurveListBox(QWidget* parent = nullptr);

    int AddEntry(const CurveEntry& entry);
    void InsertEntry(int index, const CurveEntry& entry);
    CurveEntry Entry(int index) const;
    void SetEntry(int index, const CurveEntry& entry);
    void RemoveEntry(int index);

    // The text of an entry: "A: CO2 (ppm)".
    static QString EntryText(const CurveEntry& entry);
};
