// Writes the programs' menu icons into a hicolor theme folder: PNG files at the usual sizes and
// a scalable SVG, all painted by the artwork. Run by the build: station_icon_writer <folder>
#include "artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

constexpr int pngSizes[] = {16, 32, 48, 64, 128, 256};

// Returns false so that a writer can report and fail in one return statement.
bool report(const QString &path, const QString &error)
{
    std::fprintf(stderr, "station_icon_writer: %s: %s\n", qPrintable(path), qPrintable(error));
    return false;
}

QString iconFolder(const QDir &theme, const QString &sizeName)
{
    const QString folder = theme.filePath(sizeName + QStringLiteral("/apps"));
    QDir().mkpath(folder);
    return folder;
}

bool writePng(const QDir &theme, const QString &key, const QString &program, int size)
{
    // One arg fills both %1 marks: size 48 gives 48x48/apps under the theme folder.
    const QString path = iconFolder(theme, QStringLiteral("%1x%1").arg(size)) + QLatin1Char('/') + program + QStringLiteral(".png");
    QImageWriter writer(path, "png");
    if (writer.write(station::artwork::paint(key, QSize(size, size))))
        return true;
    return report(path, writer.errorString());
}

bool writeSvg(const QDir &theme, const QString &key, const QString &program)
{
    const QString path = iconFolder(theme, QStringLiteral("scalable")) + QLatin1Char('/') + program + QStringLiteral(".svg");
    const QSize size = station::artwork::naturalSize(key);
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setSize(size);
    // The view box has the artwork's natural size, so painting coordinates stay the same however
    // large a viewer shows the icon.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(program);
    QPainter painter;
    if (!painter.begin(&generator))
        return report(path, QStringLiteral("cannot write"));
    station::artwork::paintOn(painter, key, QSizeF(size));
    // Ending the painter finishes the SVG document, so a failure here also counts as a failed
    // write.
    return painter.end() || report(path, QStringLiteral("cannot write"));
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts need a GUI application; the build runs this on the offscreen platform.
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The program's own path is the first argument, so one folder makes two.
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: station_icon_writer <folder>\n");
        return 2;
    }
    const QDir theme(arguments.at(1));
    bool allWritten = true;
    for (const QString &key : station::artwork::programIconKeys()) {
        // The program name is what follows the key's first dash: "a-b" gives "b". Without a dash
        // indexOf returns -1, and mid(0) keeps the whole key.
        const QString program = key.mid(key.indexOf(QLatin1Char('-')) + 1);
        // The write stands left of &&, so it still runs after an earlier failure; the other icons
        // are written and the exit code is 1.
        for (int size : pngSizes)
            allWritten = writePng(theme, key, program, size) && allWritten;
        allWritten = writeSvg(theme, key, program) && allWritten;
    }
    return allWritten ? 0 : 1;
}
