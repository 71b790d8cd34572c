#pragma once

// An icon made of the pictures in one resource folder, one picture per size, as an icon
// group of the other platform holds several sizes under one name. The pictures are PNG files
// and are decoded only when the icon is first drawn or handed to the window system: an icon
// that no window shows (the application's, while the main window has its own) costs nothing.

#include <QIcon>
#include <QString>

QIcon IconGroup(const QString &folder);
