#pragma once

#include "DataExchange.h"

#include <functional>

// A setting of a target object reached through its getter and setter, for the data exchange of a
// page: the value is read with the getter, exchanged with its control and stored with the setter
// in both directions (loading stores the same value back, which normalises it).
template <typename Value> class BoundAccessor {
public:
    template <typename Target, typename Got, typename Set>
    BoundAccessor(Target& target, Got (Target::*getter)() const, void (Target::*setter)(Set))
        : get_([&target, getter] { return Value(((&target)->*getter)()); }),
          set_([&target, setter](Value value) { ((&target)->*setter)(Set(value)); }) {}

    Value CallGetter() const { return get_(); }
    void CallSetter(Value value) const { set_(value); }

    std::function<Value()> Getter() const { return get_; }
    std::function<void(Value)> Setter() const { return set_; }

    // Runs an exchange of the value (one of the Exchange helpers taking a getter and a setter);
    // in the loading direction the value is then stored back.
    template <typename Run> void Exchange(DataExchange& dx, Run exchange) const {
        exchange(get_, set_);
        if (dx.IsLoading()) {
            set_(get_());
        }
    }

private:
    std::function<Value()> get_;
    std::function<void(Value)> set_;
};
