#include "ProgramParts.h"

OnlineParts OnlineProgramParts() {
    OnlineParts parts;
    // The measurement windows (templates 129, 132, 133, 135 and 146), the task, settings and
    // sequence dialogs and the window layout store join here as they are built.
    return parts;
}
