#pragma once

#include <vector>

class Subject;

// Receives the notifications of the subjects it is attached to.
class Observer {
public:
    virtual ~Observer() = default;
    virtual void Update(Subject* subject) = 0;
};

// Keeps its observers in attach order and notifies each in turn.
class Subject {
public:
    static constexpr int PlainKind = 2;

    explicit Subject(int kind = PlainKind) : kind_(kind) {}
    virtual ~Subject() = default;

    // Appends the observer; the same observer may be attached more than once.
    void Attach(Observer* observer);
    // Removes every entry of the observer; the others keep their order.
    void Detach(Observer* observer);
    // Calls Update of every observer in attach order. The count is read again before each step,
    // so an observer may detach itself during its Update.
    void NotifyAll();
    int GetKind() const { return kind_; }
    // The attached observers in attach order.
    const std::vector<Observer*>& Observers() const { return observers_; }

private:
    int kind_;
    std::vector<Observer*> observers_;
};
