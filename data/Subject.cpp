/*
 * Keeps raw observer pointers; Attach grows capacity five slots at a time, and NotifyAll indexes
 * rather than iterates.
 */
#include "Subject.h"

#include <algorithm>

void Subject::Attach(Observer* observer) {
    if (observers_.size() == observers_.capacity()) {
        observers_.reserve(observers_.size() + 5);
    }
    observers_.push_back(observer);
}

void Subject::Detach(Observer* observer) {
    std::erase(observers_, observer);
}

void Subject::NotifyAll() {
    for (std::size_t i = 0; i < observers_.size(); ++i) {
        observers_[i]->Update(this);
    }
}
