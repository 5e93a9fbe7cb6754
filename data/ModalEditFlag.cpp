#include "ModalEditFlag.h"

namespace {

bool modalEdit = false;

} // namespace

void SetModalEditFlag(bool set) {
    modalEdit = set;
}

bool IsModalEditFlagSet() {
    return modalEdit;
}
