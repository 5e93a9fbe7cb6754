/*
 * Keeps the last page of each kind of property sheet, and forgets every page when the notification
 * hub it observes reports state 0.
 */
#include "SheetPageMemory.h"

#include "NotificationHub.h"

void SheetPageMemory::Clear() {
    for (int& page : pages_) {
        page = -1;
    }
}

void SheetPageMemory::Update(Subject* subject) {
    // Other subjects, and other hub states, leave the pages as they are.
    auto* hub = dynamic_cast<NotificationHub*>(subject);
    if (hub != nullptr && hub->GetState() == 0) {
        Clear();
    }
}

SheetPageMemory& GetSheetPageMemory() {
    static SheetPageMemory memory;
    return memory;
}
