#pragma once

// Fonts by the names the program gives them, which are Windows faces. Where such a face is
// not installed, the nearest face of the same widths stands in: Tahoma by Liberation Sans
// (fontconfig's own pick, DejaVu Sans, is so wide that the four count labels run into each
// other), Courier New by Liberation Mono.

#include <QFont>
#include <QString>

QFont FontFace(const QString &name, int pixelHeight);
