#pragma once

#include <memory>

// What a periodic timer calls on each tick, on the timer's thread.
class TimerTarget {
public:
    virtual ~TimerTarget() = default;
    virtual void Invoke() = 0;
};

// A timer target bound to an object and one of its operations. It holds the object weakly:
// a tick that comes after the object's last owner let go does nothing, and a tick that is
// running keeps the object alive until it returns.
template <class Object> class TimerCallback final : public TimerTarget {
public:
    using Operation = void (Object::*)();

    TimerCallback(std::weak_ptr<Object> object, Operation operation)
        : object_(std::move(object)), operation_(operation) {}

    void Invoke() override {
        if (const std::shared_ptr<Object> object = object_.lock()) {
            ((*object).*operation_)();
        }
    }

private:
    std::weak_ptr<Object> object_;
    Operation operation_;
};
