#pragma once

#include "twips.h"

#include <QColor>
#include <QFont>
#include <QSize>

namespace station::artwork {

enum class Light { Dark, Lit };

// Controls are placed in twips, 15 to a pixel; pictures are made at the size of their control.
constexpr QSize fromTwips(int width, int height)
{
    return QSize(twipsToPixels(width), twipsToPixels(height));
}

QFont artFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// Colours that two pictures must share exactly because one lies over the other.
namespace colours {
inline const QColor window(255, 255, 255);
inline const QColor board(28, 112, 70);
inline const QColor boardEdge(16, 70, 42);
inline const QColor silk(236, 240, 232);
inline const QColor copper(196, 150, 72);
inline const QColor ledRed(235, 32, 28);
inline const QColor ledGreen(40, 220, 70);
} // namespace colours

} // namespace station::artwork
