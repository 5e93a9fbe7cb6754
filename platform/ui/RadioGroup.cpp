/*
 * Wraps a QButtonGroup whose button ids are the insertion positions, so the group's checkedId is
 * already the position of the checked button, or -1 when none is checked.
 */
#include "RadioGroup.h"

RadioGroup::RadioGroup() : group_(std::make_unique<QButtonGroup>()) {}

RadioGroup::RadioGroup(std::initializer_list<QRadioButton*> buttons) : RadioGroup() {
    for (QRadioButton* button : buttons) {
        Add(button);
    }
}

void RadioGroup::Add(QRadioButton* button) {
    // The id is taken before the push, so the first button gets 0 and the next one 1.
    group_->addButton(button, int(buttons_.size()));
    buttons_.push_back(button);
}

int RadioGroup::Checked() const {
    return group_->checkedId();
}

void RadioGroup::SetChecked(int position) {
    if (position >= 0 && position < Size()) {
        buttons_[std::size_t(position)]->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last button on its own.
    group_->setExclusive(false);
    for (QRadioButton* button : buttons_) {
        button->setChecked(false);
    }
    group_->setExclusive(true);
}
