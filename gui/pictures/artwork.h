#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

namespace station::artwork {

// Paints the picture called key at the given size. Keys are the file names of the picture
// folder ("led-c.jpg", "lampon1.jpg", ...) and the names of the built-in pictures ("logo",
// "credits", "led", "lamp", "digit-0".."digit-9", "point", "segments", "thermometer",
// "card-rt2041", "card-rt2043", "card-rt2045", "card-rt2047", and the programs' icons
// "icon-rt2041".."icon-rt2049"). An unknown key gives a placeholder that names it.
QImage paint(const QString &key, QSize size);

// The same picture for a screen of the given device pixel ratio: size is in device-independent
// pixels, the image holds size x ratio pixels and carries the ratio.
QImage paint(const QString &key, QSize size, qreal devicePixelRatio);

// Paints the picture called key onto any paint device (an SVG generator, say), filling size.
void paintOn(QPainter &painter, const QString &key, QSizeF size);

// The size a picture is made at when no control asks for another (the folder files are
// written at this size).
QSize naturalSize(const QString &key);

// Every file that the build writes into the picture folder.
QStringList folderFiles();

// The name of the file made at twice the size for screens of twice the pixel density:
// "led-c.jpg" -> "led-c@2x.jpg".
QString doubleDensityName(const QString &fileName);

// The keys of the programs' menu icons, "icon-" and the program's name.
QStringList programIconKeys();

} // namespace station::artwork
