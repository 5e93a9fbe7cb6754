/*
 * Keeps one program-wide cursor source; a window can release only itself.
 */
#include "CursorSource.h"

void CursorSource::ReleaseCursorSource(const WindowDefinition* window) {
    if (source_ == window) {
        source_ = nullptr;
    }
}

CursorSource& CursorSourceInstance() {
    static CursorSource source;
    return source;
}
