#pragma once

#include "Subject.h"

// The page last shown in each kind of property sheet, -1 for none: the sequence-settings sheet,
// the graphic window's and the numeric window's properties sheets, and the calibration program's
// sequence-settings sheet. The memory holds while one
// task stays open: it observes the notification hub and forgets every page at code 0 (a task was
// opened or closed).
class SheetPageMemory : public Observer {
public:
    enum Sheet { SequenceSheet = 0, GraphSheet = 1, NumericSheet = 2, CalibrationSequenceSheet = 3 };

    int Page(Sheet sheet) const { return pages_[sheet]; }
    void SetPage(Sheet sheet, int page) { pages_[sheet] = page; }
    void Clear();

    void Update(Subject* subject) override;

private:
    int pages_[4] = {-1, -1, -1, -1};
};

// The program's one page memory; the program attaches it to the notification hub at start-up.
SheetPageMemory& GetSheetPageMemory();
