/*
 * Setters for an update rule's decision; Enable and SetText also record that they were called, so
 * QueryCommandState can tell an untouched state apart.
 */
#include "CommandState.h"

void CommandState::Enable(bool on) {
    enabled_ = on;
    enableSet_ = true;
}

void CommandState::SetCheck(bool on) {
    checked_ = on;
}

void CommandState::SetText(const QString& text) {
    text_ = text;
    hasText_ = true;
}
