/*
 * Stores the modal-edit flag in one file-local int that starts at 0.
 */
#include "ModalEditFlag.h"

namespace {

int modalEditFlag = 0;

} // namespace

int GetModalEditFlag() {
    return modalEditFlag;
}

void SetModalEditFlag(int value) {
    modalEditFlag = value;
}
