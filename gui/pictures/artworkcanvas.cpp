#include "artworkcanvas.h"

namespace station::artwork {

QFont artFont(int pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    // Full hinting would snap glyphs to the pixel grid before the picture is scaled.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace station::artwork
