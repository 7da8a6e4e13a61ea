// The registry: defaults made once and on demand, installs that restore what was there,
// borrowed implementations never deleted, and a reset that reaches every slot.

#include "runtime/registry/Registry.h"

#include <gtest/gtest.h>

namespace {

// Exercises the registry through a small interface whose implementations carry a number, so a test
// can tell which one is installed. Slots are shared by the whole process and keep their contents
// between tests; the first test therefore needs the greeter slot to be empty when it starts.
// Lookups go through one helper that supplies the default, while installs, scopes and the reset
// change what it finds.
class Greeter {
public:
    virtual ~Greeter() = default;
    virtual int id() const = 0;
};

class NumberedGreeter : public Greeter {
public:
    // The optional counter is not owned and must outlive the object, whose destructor increments
    // it.
    explicit NumberedGreeter(int number, int* destroyed = nullptr) : number_(number), destroyed_(destroyed) {}
    ~NumberedGreeter() override {
        if (destroyed_) ++*destroyed_;
    }
    int id() const override { return number_; }

private:
    int number_;
    int* destroyed_;
};

/// Another interface, so that tests show slots do not share.
class Window {
public:
    virtual ~Window() = default;
};

int defaultsMade = 0;

Greeter& greeter() {
    // The factory runs only when the slot is empty, so the counter shows how often a default was
    // really made.
    return registry::get<Greeter>([] {
        ++defaultsMade;
        return std::make_shared<NumberedGreeter>(0);
    });
}

TEST(Registry, DefaultIsMadeOnceOnFirstUseAndAgainAfterItWasRemoved) {
    defaultsMade = 0;
    EXPECT_EQ(registry::find<Greeter>(), nullptr);
    EXPECT_EQ(greeter().id(), 0);
    EXPECT_EQ(&greeter(), &greeter());
    EXPECT_EQ(defaultsMade, 1);
    EXPECT_NE(registry::find<Greeter>(), nullptr);

    // Installing null empties the slot, and the next lookup makes a second default.
    registry::install<Greeter>(nullptr);
    EXPECT_EQ(registry::find<Greeter>(), nullptr);
    EXPECT_EQ(greeter().id(), 0);
    EXPECT_EQ(defaultsMade, 2);
}

TEST(Registry, ScopesNestAndPutBackWhatWasThere) {
    // The default is created before the scopes, so the address compared at the end belongs to an
    // object they have to put back.
    const Greeter* original = &greeter();
    {
        registry::Scoped<Greeter> outer{std::make_shared<NumberedGreeter>(1)};
        EXPECT_EQ(greeter().id(), 1);
        {
            registry::Scoped<Greeter> inner{std::make_shared<NumberedGreeter>(2)};
            EXPECT_EQ(greeter().id(), 2);
        }
        EXPECT_EQ(greeter().id(), 1);
    }
    EXPECT_EQ(&greeter(), original);
}

TEST(Registry, BorrowedImplementationIsNeverDeletedOwnedOneIsWhenReplaced) {
    int destroyed = 0;
    {
        NumberedGreeter window(7, &destroyed);
        {
            // Passing a reference lends the object, so this scope must end before the greeter
            // itself does.
            registry::Scoped<Greeter> installed(window);
            EXPECT_EQ(greeter().id(), 7);
        }
        EXPECT_EQ(destroyed, 0);
        EXPECT_NE(&greeter(), &window);
    }
    EXPECT_EQ(destroyed, 1);  // by its owner only

    registry::install<Greeter>(std::make_shared<NumberedGreeter>(3, &destroyed));
    EXPECT_EQ(destroyed, 1);
    // The registry held the only reference, so emptying the slot destroys the object and the count
    // goes from 1 to 2.
    registry::install<Greeter>(nullptr);
    EXPECT_EQ(destroyed, 2);
}

TEST(Registry, ResetAllEmptiesEverySlot) {
    auto window = std::make_shared<Window>();
    registry::install<Window>(window);
    registry::install<Greeter>(std::make_shared<NumberedGreeter>(4));
    registry::resetAll();
    EXPECT_EQ(registry::find<Window>(), nullptr);
    EXPECT_EQ(registry::find<Greeter>(), nullptr);
    // Only the test's own pointer is left, so the reset released its share.
    EXPECT_EQ(window.use_count(), 1);
}

}  // namespace
