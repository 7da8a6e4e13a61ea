#pragma once
// A function as the registry's observer of a layer's steps (it may throw to fail a step).

#include "runtime/registry/Registry.h"

#include <functional>
#include <memory>
#include <utility>

namespace testsupport {

/// `Observer` has one member `void reached(Args...)`; the hook is a function of those.
template <class Observer, class... Args>
class ObserverHook final : public Observer {
public:
    using Function = std::function<void(Args...)>;

    /// Installs `hook` (an empty function removes it); returns the previous one.
    static Function set(Function hook) {
        static Function installed;
        Function previous = std::exchange(installed, std::move(hook));
        registry::install<Observer>(installed ? std::make_shared<ObserverHook>(installed) : nullptr);
        return previous;
    }

    explicit ObserverHook(Function function) : function_(std::move(function)) {}
    void reached(Args... args) override { function_(args...); }

private:
    Function function_;
};

}  // namespace testsupport
