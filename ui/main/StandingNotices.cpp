/*
 * Keeps the lasting notices in one list, at most one per key, and emits changed() only when a call
 * altered that list.
 */
#include "ui/main/StandingNotices.h"

#include <algorithm>

namespace mainwindow {

StandingNotices& StandingNotices::instance() {
    static StandingNotices notices;
    return notices;
}

void StandingNotices::stand(const Notice& notice) {
    if (notice.key.isMoment()) return;
    const auto same = [&](const Notice& listed) { return listed.key == notice.key; };
    const qsizetype at = std::find_if(notices_.cbegin(), notices_.cend(), same) - notices_.cbegin();
    // An equal notice keeps its place and signals nothing; one that differs under the same key is
    // removed and appended, so it counts as the newest.
    if (at < notices_.size() && notices_[at] == notice) return;
    if (at < notices_.size()) notices_.removeAt(at);
    notices_.append(notice);
    emit changed();
}

void StandingNotices::takeBack(const storage::NoticeKey& key) {
    if (notices_.removeIf([&](const Notice& listed) { return listed.key == key; }) > 0) emit changed();
}

void StandingNotices::clear() {
    if (notices_.isEmpty()) return;
    notices_.clear();
    emit changed();
}

}  // namespace mainwindow
