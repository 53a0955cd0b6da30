#include "artwork.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

// Installs the build tree into a temporary prefix, as a user or the package would, and checks
// the installed programs, pictures, menu entries, icons and notices.
class InstallTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programIsInstalled_data();
    void programIsInstalled();
    void programAnswersVersion_data();
    void programAnswersVersion();
    void picturesAreInTheDataFolder();
    void desktopEntriesAreValid_data();
    void desktopEntriesAreValid();
    void lessonTypeIsInstalled();
    void metainfoIsValid();
    void iconsHaveTheirSizes_data();
    void iconsHaveTheirSizes();
    void noticesAreInTheDocFolder();
    void manualPagesAreInstalled_data();
    void manualPagesAreInstalled();
    void chartModuleIsInstalled();
    void pythonModuleIsInstalled();
    void missingPictureIsReported();
    void missingChartModuleIsReported();

private:
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }
    QString data(const QString &relative) const { return installed(QStringLiteral(STATION_DATADIR "/") + relative); }
    QString chartModule() const { return installed(QStringLiteral(STATION_CHART_MODULE)); }

    QTemporaryDir m_prefix;
};

namespace {

const QStringList programs = {QStringLiteral("rt2041"), QStringLiteral("rt2043"), QStringLiteral("rt2045"),
                              QStringLiteral("rt2047"), QStringLiteral("rt2049")};
// The command-line programs beside them.
const QStringList tools = {QStringLiteral("station-board"), QStringLiteral("station-ports"), QStringLiteral("station-records"),
                           QStringLiteral("station-cli"), QStringLiteral("station-scpi"), QStringLiteral("station-class"),
                           QStringLiteral("station-lesson")};

struct Run
{
    int status = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(300000))
        return {-1, QStringLiteral("did not finish: ") + process.errorString()};
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, QString::fromLocal8Bit(process.readAll())};
}

// The path of a checking tool, or empty when it is not installed.
QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace

void InstallTest::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const Run install = run(QStringLiteral(STATION_CMAKE),
                            {QStringLiteral("--install"), QStringLiteral(STATION_BUILD_DIR), QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(install.status == 0, qPrintable(install.output));
}

void InstallTest::programIsInstalled_data()
{
    QTest::addColumn<QString>("program");
    for (const QString &program : programs + tools)
        QTest::newRow(qPrintable(program)) << program;
}

void InstallTest::programIsInstalled()
{
    QFETCH(QString, program);
    const QFileInfo file(installed(QStringLiteral(STATION_BINDIR "/") + program));
    QVERIFY2(file.isFile() && file.isExecutable(), qPrintable(file.filePath()));
}

void InstallTest::programAnswersVersion_data()
{
    QTest::addColumn<QString>("program");
    for (const QString &program : programs + tools)
        QTest::newRow(qPrintable(program)) << program;
}

void InstallTest::programAnswersVersion()
{
    QFETCH(QString, program);
    const Run version = run(installed(QStringLiteral(STATION_BINDIR "/") + program), {QStringLiteral("--version")});
    QVERIFY2(version.status == 0, qPrintable(version.output));
    const QStringList lines = version.output.split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), program + QStringLiteral(" " STATION_VERSION));
    if (!programs.contains(program))
        return;
    // The installed program finds every picture in the installed data folder, not the build's.
    const QString folder = QDir(data(QStringLiteral("station/pictu-RZ"))).canonicalPath();
    QCOMPARE(lines.value(1), QStringLiteral("pictures: ") + folder + QLatin1Char('/'));
}

void InstallTest::picturesAreInTheDataFolder()
{
    const QDir folder(data(QStringLiteral("station/pictu-RZ")));
    for (const QString &name : station::artwork::folderFiles()) {
        QImageReader reader(folder.filePath(name));
        QVERIFY2(reader.canRead(), qPrintable(reader.fileName()));
        QCOMPARE(reader.size(), station::artwork::naturalSize(name));
    }
}

void InstallTest::desktopEntriesAreValid_data()
{
    QTest::addColumn<QString>("program");
    for (const QString &program : programs + QStringList{QStringLiteral("station-records"), QStringLiteral("station-class"),
                                                         QStringLiteral("station-lesson")})
        QTest::newRow(qPrintable(program)) << program;
}

void InstallTest::desktopEntriesAreValid()
{
    QFETCH(QString, program);
    const QString entry = data(QStringLiteral("applications/%1.desktop").arg(program));
    QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
    // The recordings' viewer is offered for CSV files in the file manager's "Open with".
    if (program == QLatin1String("station-records")) {
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("\nExec=station-records %f\n"));
        QVERIFY(text.contains("\nMimeType=text/csv;\n"));
        QVERIFY(text.contains("\nName[it]=Registrazioni\n"));
    }
    // The lesson files open with their program by a double-click.
    if (program == QLatin1String("station-lesson")) {
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("\nExec=station-lesson %f\n"));
        QVERIFY(text.contains("\nMimeType=application/x-station-lesson;\n"));
        QVERIFY(text.contains("\nName[it]=Lezione\n"));
    }
    const QString validator = tool(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (Debian package desktop-file-utils): entry not validated");
    const Run check = run(validator, {entry});
    QVERIFY2(check.status == 0 && check.output.trimmed().isEmpty(), qPrintable(check.output));
}

// The shared MIME database made of the installed type knows a lesson file by its name.
void InstallTest::lessonTypeIsInstalled()
{
    const QString mime = data(QStringLiteral("mime"));
    QVERIFY(QFileInfo::exists(mime + QStringLiteral("/packages/station-lesson.xml")));
    const QString updater = tool(QStringLiteral("update-mime-database"));
    if (updater.isEmpty())
        QSKIP("update-mime-database is not installed (Debian package shared-mime-info): type not checked");
    const Run update = run(updater, {mime});
    QVERIFY2(update.status == 0 && !update.output.contains(QStringLiteral("Error")), qPrintable(update.output));
    QFile globs(mime + QStringLiteral("/globs2"));
    QVERIFY(globs.open(QIODevice::ReadOnly));
    QVERIFY(globs.readAll().contains("60:application/x-station-lesson:*.lesson.toml"));
}

void InstallTest::metainfoIsValid()
{
    const QString metainfo = data(QStringLiteral("metainfo/org.example.station.metainfo.xml"));
    QVERIFY2(QFileInfo::exists(metainfo), qPrintable(metainfo));
    const QString validator = tool(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed (Debian package appstream): metainfo not validated");
    const Run check = run(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"), metainfo});
    QVERIFY2(check.status == 0, qPrintable(check.output));
}

void InstallTest::iconsHaveTheirSizes_data()
{
    QTest::addColumn<QString>("program");
    for (const QString &program : programs)
        QTest::newRow(qPrintable(program)) << program;
}

void InstallTest::iconsHaveTheirSizes()
{
    QFETCH(QString, program);
    const QDir theme(data(QStringLiteral("icons/hicolor")));
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QImageReader reader(theme.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(program)));
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage icon = reader.read();
        QCOMPARE(icon.size(), QSize(size, size));
        // Painted, not left empty: the tile covers the middle.
        QCOMPARE(icon.pixelColor(size / 2, size / 2).alpha(), 255);
    }
    const QSvgRenderer scalable(theme.filePath(QStringLiteral("scalable/apps/%1.svg").arg(program)));
    QVERIFY(scalable.isValid());
    QVERIFY(!scalable.viewBoxF().isEmpty());
}

void InstallTest::noticesAreInTheDocFolder()
{
    const QDir doc(data(QStringLiteral("doc/station")));
    QFile copyright(doc.filePath(QStringLiteral("copyright")));
    QVERIFY2(copyright.open(QIODevice::ReadOnly), qPrintable(copyright.fileName()));
    const QByteArray notice = copyright.readAll();
    QVERIFY(notice.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    QVERIFY(notice.contains("License: GPL-3+"));
    QVERIFY(QFileInfo(doc.filePath(QStringLiteral("changelog.gz"))).size() > 0);
}

void InstallTest::manualPagesAreInstalled_data()
{
    programIsInstalled_data();
}

void InstallTest::manualPagesAreInstalled()
{
    QFETCH(QString, program);
    if (tool(QStringLiteral("help2man")).isEmpty())
        QSKIP("help2man is not installed (Debian package help2man): no manual pages were made");
    QFile page(installed(QStringLiteral(STATION_MANDIR "/man1/%1.1.gz").arg(program)));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    QVERIFY(page.readAll().startsWith("\x1f\x8b"));
    const QString man = tool(QStringLiteral("man"));
    if (man.isEmpty())
        QSKIP("man is not installed (Debian package man-db): page not rendered");
    const Run shown = run(man, {QStringLiteral("-l"), page.fileName()});
    QVERIFY2(shown.status == 0, qPrintable(shown.output));
    QVERIFY2(shown.output.contains(QStringLiteral(STATION_VERSION)), qPrintable(shown.output));
    QVERIFY2(shown.output.contains(QStringLiteral("--help")), qPrintable(shown.output));
    // Nothing of the machine that built it: the ports as they are by default, wherever it is read.
    QVERIFY2(!shown.output.contains(QStringLiteral("Here:")), qPrintable(shown.output));
    if (program.startsWith(QLatin1String("rt20")))
        QVERIFY2(shown.output.contains(QStringLiteral("(when STATION_COM1 is not set)")), qPrintable(shown.output));
}

void InstallTest::chartModuleIsInstalled()
{
    QLibrary module(chartModule());
    QVERIFY2(module.load(), qPrintable(module.errorString()));
    QVERIFY(module.resolve("station_make_chart"));
}

// Debian's python3 imports the module from the installed folder, with its type stubs beside it.
void InstallTest::pythonModuleIsInstalled()
{
    if (QStringLiteral(STATION_MODULE_PYTHON).isEmpty())
        QSKIP("pybind11 is not installed (Debian packages pybind11-dev python3-dev): no Python module was built");
    const QString folder = installed(QStringLiteral(STATION_PYTHON_MODULE_DIR));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/station.pyi")));
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PYTHONPATH"), folder);
    python.setProcessEnvironment(environment);
    python.start(QStringLiteral(STATION_MODULE_PYTHON),
                 {QStringLiteral("-c"),
                  QStringLiteral("import station, sys; print(station.__file__); station.DigitalIO(sys.argv[1])"),
                  QStringLiteral("/nonexistent/ttyUSB9")});
    QVERIFY(python.waitForFinished(30000));
    const QString output = QString::fromUtf8(python.readAllStandardOutput());
    const QString errors = QString::fromUtf8(python.readAllStandardError());
    QVERIFY2(output.startsWith(folder + QStringLiteral("/station.")), qPrintable(output + errors));
    QVERIFY2(errors.contains(QStringLiteral("station.PortAbsent: /nonexistent/ttyUSB9: dispositivo inesistente")), qPrintable(errors));
}

// Runs late: it takes a picture away from the installed folder.
void InstallTest::missingPictureIsReported()
{
    const QString folder = data(QStringLiteral("station/pictu-RZ"));
    const QStringList files = station::artwork::folderFiles();
    QVERIFY(QFile::remove(QDir(folder).filePath(files.first())));
    const Run version = run(installed(QStringLiteral(STATION_BINDIR "/rt2041")), {QStringLiteral("--version")});
    QCOMPARE(version.status, 0);
    QVERIFY2(version.output.contains(QStringLiteral("(1 of %1 files missing").arg(files.size())), qPrintable(version.output));
}

// Runs last: it takes the chart module away. The installed programs look for it in the install
// layout, not in the build tree.
void InstallTest::missingChartModuleIsReported()
{
    QVERIFY(QFile::remove(chartModule()));
    for (const QString program : {"rt2045", "rt2047"}) {
        const Run chart = run(installed(QStringLiteral(STATION_BINDIR "/") + program), {QStringLiteral("--chart")});
        QCOMPARE(chart.status, 2);
        QVERIFY2(chart.output.contains(QDir::cleanPath(chartModule()) + QStringLiteral(": no such file")),
                 qPrintable(chart.output));
    }
}

QTEST_GUILESS_MAIN(InstallTest)
#include "installtest.moc"
