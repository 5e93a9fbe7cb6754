// The cursor records of the cursor source live in the window definitions of this library, so the
// parts of CursorSource that read them are defined here.
#include "CursorSource.h"
#include "WindowDefinition.h"

MeasRecord CursorSource::GetLeftCursor() const {
    return source_ ? source_->Settings().GetLeftCursorRecord() : MeasRecord();
}

MeasRecord CursorSource::GetRightCursor() const {
    return source_ ? source_->Settings().GetRightCursorRecord() : MeasRecord();
}

bool CursorSource::CursorsOnSameMeasurement() const {
    return !source_ || source_->Settings().GetLeftCursorRecord().GetNumber() ==
                           source_->Settings().GetRightCursorRecord().GetNumber();
}
