#pragma once
// The primary screen's size and work area, in pixels, and the edge where the desktop's panel
// (taskbar) sits.

#include <QtGlobal>

namespace mResolutionAndDesktop {

enum TaskbarEdge : qint16 { EdgeNone = 0, EdgeBottom = 1, EdgeTop = 2, EdgeLeft = 3, EdgeRight = 4 };

/// The work area of the primary screen: what panels and docks leave free.
void GetWorkArea(qint32& waLeft, qint32& waTop, qint32& waWidth, qint32& waHeight);
/// The size of the primary screen.
void GetScreenSize(qint32& width, qint32& height);
/// The edge the panel takes from the primary screen; EdgeNone when the work area is the whole
/// screen or smaller in both directions.
qint16 GetTaskbarEdge();

}  // namespace mResolutionAndDesktop
