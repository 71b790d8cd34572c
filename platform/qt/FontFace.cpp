#include "FontFace.h"

using namespace Qt::StringLiterals;

QFont FontFace(const QString &name, int pixelHeight)
{
    static const bool substituted = [] {
        QFont::insertSubstitution(u"Tahoma"_s, u"Liberation Sans"_s);
        QFont::insertSubstitution(u"Courier New"_s, u"Liberation Mono"_s);
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(name);
    // In pixels: a QImage has 72 dots per inch, so point sizes would come out small.
    font.setPixelSize(pixelHeight);
    return font;
}
