/*
 * Gives the storage code its way to the user: each call asks the registry anew, with a factory for
 * a silent implementation that answers No and displays nothing.
 */
#include "storage/UserMessages.h"

#include "runtime/registry/Registry.h"

#include <filesystem>
#include <system_error>

namespace storage {

namespace {

/// Shows nothing: used until the program installs its window-based implementation.
class SilentMessages final : public UserMessages {
public:
    void showMessage(const QString&, Icon) override {}
    bool askYesNo(const QString&) override { return false; }
    void showBalloon(const QString&, const QString&, int) override {}
    void setBusyPointer(bool) override {}
    QString freeSpaceText(const QString& path) override {
        std::error_code error;
        const auto info = std::filesystem::space(path.toStdString(), error);
        // The error_code overload does not throw; on failure it sets the sizes to their largest
        // value, so the error is tested first and counts as 0 bytes.
        const auto bytes = error ? 0 : info.free;
        return QString::number(static_cast<qulonglong>(bytes)) + QStringLiteral(" bytes");
    }
    void reportSkippedData(const QString&) override {}
};

}  // namespace

UserMessages& userMessages() {
    return registry::get<UserMessages>([] { return std::make_shared<SilentMessages>(); });
}

}  // namespace storage
