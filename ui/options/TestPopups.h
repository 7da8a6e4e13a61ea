#pragma once
// The test popups of the options window's popup page. The reminder handling owns the desktop
// popups and installs the real implementation in the registry
// (registry::install<options::TestPopups>); until it does, BasicTestPopups shows plain test
// popups in the main window's popup places, and tests install a recorder.

#include <QtGlobal>

namespace options {

class TestPopups {
public:
    virtual ~TestPopups() = default;
    /// One test popup (tag "0", the text "TEST" and an OK item with the item ID 1, no icon)
    /// in the first free place of the main window's five, in corner `position` (1 lower
    /// right, 2 lower left, 3 upper right, 4 upper left) with `animation` (0 none, 1 fade,
    /// 2 slide, 3 unfold), stacked like any popup; reminder popups keep the stored corner and
    /// animation. False when every place is busy (nothing is shown).
    virtual bool showTestPopup(qint16 position, qint16 animation) = 0;
    /// Closes every showing popup whose tag is 0 (the test popups); reminder popups stay.
    virtual void stopTestPopups() = 0;
};

/// The implementation in use: the installed one, else BasicTestPopups.
TestPopups& testPopups();

/// Test popups without the reminder handling: placed in the main window's popup places, each
/// closed by its OK item.
class BasicTestPopups final : public TestPopups {
public:
    bool showTestPopup(qint16 position, qint16 animation) override;
    void stopTestPopups() override;
};

}  // namespace options
