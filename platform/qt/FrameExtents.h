#pragma once

// The window manager's frame around a top-level window, in device pixels, as X11 gives it
// (_NET_FRAME_EXTENTS). Qt gives the frame only in logical pixels with each side rounded,
// which on a scaled screen is off by up to a pixel per side.

#include <QMargins>

#include <optional>

class QWidget;

// Nothing where the platform is not X11 or while the window has no frame yet.
std::optional<QMargins> DeviceFrameExtents(const QWidget &window);
