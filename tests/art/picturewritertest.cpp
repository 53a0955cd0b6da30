#include "artwork.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class PictureWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void writesEveryFolderFileAsJpeg();
    void refusesAMissingFolderArgument();
};

namespace {

int runWriter(const QStringList &arguments)
{
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedChannels);
    writer.start(QStringLiteral(STATION_PICTURE_WRITER), arguments);
    // The writer has no time limit of its own; neither has this wait.
    if (!writer.waitForFinished(-1) || writer.exitStatus() != QProcess::NormalExit)
        return -1;
    return writer.exitCode();
}

} // namespace

void PictureWriterTest::writesEveryFolderFileAsJpeg()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString folder = QDir(scratch.path()).filePath(QStringLiteral("pictu-RZ"));
    QCOMPARE(runWriter({folder}), 0);

    for (const QString &name : station::artwork::folderFiles()) {
        // Each picture, and beside it the one for screens of twice the density.
        for (int scale : {1, 2}) {
            const QString file = scale == 1 ? name : station::artwork::doubleDensityName(name);
            QImageReader reader(QDir(folder).filePath(file));
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(file + QStringLiteral(": ") + reader.errorString()));
            QCOMPARE(image.size(), station::artwork::naturalSize(name) * scale);
        }
    }
}

void PictureWriterTest::refusesAMissingFolderArgument()
{
    QVERIFY(runWriter({}) > 0);
}

QTEST_MAIN(PictureWriterTest)
#include "picturewritertest.moc"
