#pragma once

#include <functional>
#include <memory>
#include <utility>

// One prepared monitor operation: a target object, one of its operations and the argument
// values, bound when the command list is built and called when the command runs.
class BoundCommand {
public:
    BoundCommand() = default;
    virtual ~BoundCommand() = default;
    BoundCommand(const BoundCommand&) = delete;
    BoundCommand& operator=(const BoundCommand&) = delete;

    // Performs the bound call.
    virtual void Invoke() = 0;
};

// A bound command that runs a call object; the call holds its target by reference and its
// arguments by value (result locations as references).
template <class Call> class BoundCall final : public BoundCommand {
public:
    explicit BoundCall(Call call) : call_(std::move(call)) {}
    void Invoke() override { call_(); }

private:
    Call call_;
};

template <class Call> std::unique_ptr<BoundCommand> BindCall(Call call) {
    return std::make_unique<BoundCall<Call>>(std::move(call));
}

// Binds an operation of a target with argument values copied now. A result location is passed
// as std::ref(location): the reply is written there when the command runs.
template <class Target, class Operation, class... Args>
std::unique_ptr<BoundCommand> Bind(Target& target, Operation operation, Args... args) {
    return BindCall([&target, operation, args...] { std::invoke(operation, target, args...); });
}
