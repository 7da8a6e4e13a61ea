#pragma once
// The one registry of replaceable implementations: every host or service that the program
// reaches through an interface (the clock, the desktop services, the error-report window, the
// storage layer's messages, the main window's lists ...) is installed here and found here.
//
// Each interface has one slot. The layer that declares the interface also gives its accessor,
// which names the default made on first use (a real service, or a silent host that shows
// nothing until a window installs itself):
//
//   storage::UserMessages& storage::userMessages() {
//       return registry::get<UserMessages>([] { return std::make_shared<SilentMessages>(); });
//   }
//
// A window installs its host for as long as it lives, borrowing itself (the registry does not
// own it, and the previous host comes back when the window goes):
//
//   class Form1 : public QMainWindow, public mRegSettings::PreferencesView {
//       registry::Scoped<mRegSettings::PreferencesView> preferencesView_{*this};
//   };
//
// The start procedure installs the hosts it owns for the program's life, handing them over:
//
//   registry::install<ErrTrap::ErrorReportHost>(std::make_shared<ErrTrap::ProgramReportHost>());
//
// A test installs its fake for one scope, shared so that it can look at what was recorded:
//
//   auto boxes = std::make_shared<testsupport::FakeMessageBoxes>();
//   registry::Scoped<os::MessageBoxes> installed{boxes};
//
// Interfaces without a default (a window's host that may be missing) are asked with find(),
// which answers nullptr until one is installed. Installing nullptr restores the default.

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace registry {

namespace detail {
/// Notes how to empty a slot, so that resetAll() reaches every slot made so far.
void rememberSlot(std::function<void()> clear);
}  // namespace detail

/// The slot of one interface: what is installed, or the default once it was made.
template <class Interface>
class Slot {
public:
    static Slot& instance() {
        static Slot slot;
        return slot;
    }

    template <class MakeDefault>
    Interface& get(MakeDefault&& makeDefault) {
        std::lock_guard lock(mutex_);
        if (!current_) current_ = std::forward<MakeDefault>(makeDefault)();
        return *current_;
    }

    Interface* find() {
        std::lock_guard lock(mutex_);
        return current_.get();
    }

    std::shared_ptr<Interface> install(std::shared_ptr<Interface> implementation) {
        std::lock_guard lock(mutex_);
        std::swap(current_, implementation);
        return implementation;
    }

private:
    Slot() {
        detail::rememberSlot([this] { install(nullptr); });
    }
    std::mutex mutex_;
    std::shared_ptr<Interface> current_;
};

/// The installed implementation, or the default that `makeDefault` makes on first use.
template <class Interface, class MakeDefault>
Interface& get(MakeDefault&& makeDefault) {
    return Slot<Interface>::instance().get(std::forward<MakeDefault>(makeDefault));
}

/// The installed implementation (or the default made earlier); nullptr when there is none.
template <class Interface>
Interface* find() {
    return Slot<Interface>::instance().find();
}

/// Installs an implementation that the registry shares in owning; nullptr puts the default
/// back (made again on next use). Returns the previous one.
template <class Interface>
std::shared_ptr<Interface> install(std::shared_ptr<Interface> implementation) {
    return Slot<Interface>::instance().install(std::move(implementation));
}

/// A handle on an implementation that its owner keeps alive (a window): the registry never
/// deletes it, so the owner must remove it (Scoped does) before it goes.
template <class Interface>
std::shared_ptr<Interface> borrowed(Interface& implementation) {
    return std::shared_ptr<Interface>(&implementation, [](Interface*) {});
}

/// Installs an implementation for the lifetime of this object and puts the previous one back.
template <class Interface>
class Scoped {
public:
    explicit Scoped(std::shared_ptr<Interface> implementation)
        : previous_(install<Interface>(std::move(implementation))) {}
    explicit Scoped(Interface& borrowedImplementation)
        : Scoped(borrowed(borrowedImplementation)) {}
    ~Scoped() { install<Interface>(std::move(previous_)); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    std::shared_ptr<Interface> previous_;
};

/// Empties every slot: each default is made again on next use. Before the process ends (so
/// that the sound output closes while its library is still there) and between tests.
void resetAll();

}  // namespace registry
