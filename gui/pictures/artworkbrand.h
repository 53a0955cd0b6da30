#pragma once

#include "artworkcanvas.h"

class QPainter;

namespace station::artwork {

// The project's own marks, the same in all five programs.
inline constexpr QSize logoGrid = fromTwips(2550, 495);
inline constexpr QSize creditsGrid = fromTwips(1380, 1605);

// The word "Station" beside a small interface board.
void paintLogo(QPainter &painter);

// An information sign over the project's name: the picture that opens the credits box.
void paintCredits(QPainter &painter);

} // namespace station::artwork
