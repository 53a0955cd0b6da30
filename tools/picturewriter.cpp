// Writes every file of the picture folder, painted by the artwork, as a JPEG picture at its
// natural size, and beside it NAME@2x.jpg at twice that size for screens of twice the pixel
// density. Run by the build: station_picture_writer <folder>
#include "artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

namespace {

constexpr int jpegQuality = 90;

bool writePicture(const QDir &folder, const QString &name, qreal ratio)
{
    const QImage image = station::artwork::paint(name, station::artwork::naturalSize(name), ratio);
    const QString file = ratio == 1 ? name : station::artwork::doubleDensityName(name);
    QImageWriter writer(folder.filePath(file), "jpeg");
    writer.setQuality(jpegQuality);
    // JPEG has no transparency: write the picture as it looks on its opaque background.
    if (writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return true;
    std::fprintf(stderr, "station_picture_writer: %s: %s\n", qPrintable(writer.fileName()),
                 qPrintable(writer.errorString()));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts need a GUI application; the build runs this on the offscreen platform.
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: station_picture_writer <folder>\n");
        return 2;
    }
    QDir folder(arguments.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "station_picture_writer: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    bool allWritten = true;
    for (const QString &name : station::artwork::folderFiles())
        for (qreal ratio : {1.0, 2.0})
            allWritten = writePicture(folder, name, ratio) && allWritten;
    return allWritten ? 0 : 1;
}
