#pragma once
// The test popups of the options window's popup page. They are the reminder handling's desktop
// popups (mPopup), reached through this seam so that a test can record what the page asks.

#include <QtGlobal>

namespace options {

class TestPopups {
public:
    virtual ~TestPopups() = default;
    /// Closes the test popups still shown, then shows three in corner `position` (1 lower
    /// right, 2 lower left, 3 upper right, 4 upper left) with `animation` (0 none, 1 fade,
    /// 2 slide, 3 unfold); reminder popups keep the stored corner and animation.
    virtual void showTestPopups(qint16 position, qint16 animation) = 0;
    /// Closes every test popup still shown; reminder popups stay.
    virtual void stopTestPopups() = 0;
};

/// The implementation in use: the installed one, else the reminder handling's popups.
TestPopups& testPopups();

}  // namespace options
