/*
 * Forwards the options page's test popups to mPopup; testPopups asks the registry for the
 * implementation and hands it a factory for this one as the fallback.
 */
#include "ui/options/TestPopups.h"

#include "ui/reminders/mPopup.h"

#include "runtime/registry/Registry.h"

namespace options {

namespace {

class ReminderTestPopups final : public TestPopups {
public:
    void showTestPopups(qint16 position, qint16 animation) override { mPopup::ShowTestPopups(position, animation); }
    void stopTestPopups() override { mPopup::CloseTestPopups(); }
};

}  // namespace

TestPopups& testPopups() {
    return registry::get<TestPopups>([] { return std::make_shared<ReminderTestPopups>(); });
}

}  // namespace options
