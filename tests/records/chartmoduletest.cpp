/*
 * Follows the chart module from loading to use, and through the ways loading can fail.
 * ChartModule::open returns an empty string on success and otherwise the reason as text. The first
 * two tests call the class in this process, while the last starts copied programs and checks that
 * such a reason becomes one line of error output and exit status 2.
 */
#include "chartmodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace station;

namespace {

// What the copied program finds in its own folder: no module, or a file of the right name that
// cannot be loaded.
enum class ModuleFile { Missing, NotALibrary };

// Puts in dir a file that has the module's name but is no library.
bool writeFakeModule(const QString &path)
{
    // The file is closed, and its text written out, when this object goes out of scope on return.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("not a library\n") > 0;
}

} // namespace

// Lets ModuleFile be a column of test data. It stands outside the unnamed namespace because the
// macro specialises a Qt template and has to be used at global scope.
Q_DECLARE_METATYPE(ModuleFile)

// The chart window as the programs get it: from the module beside them, or a clear refusal.
class ChartModuleTest : public QObject
{
    Q_OBJECT

private slots:
    void chartFromTheBuiltModule();
    void moduleThatCannotServe_data();
    void moduleThatCannotServe();
    void programWithoutItsModule_data();
    void programWithoutItsModule();
};

void ChartModuleTest::chartFromTheBuiltModule()
{
    // The test sits beside the programs, so it finds the build tree's module as they do.
    ChartModule module;
    // Both paths are made canonical, so links or ".." steps in either do not make the same file
    // look different.
    QCOMPARE(QFileInfo(module.file()).canonicalFilePath(), QFileInfo(QStringLiteral(STATION_CHART_MODULE)).canonicalFilePath());
    QCOMPARE(module.open(), QString());
    std::unique_ptr<PassChart> chart = module.makeChart(QStringLiteral("°C"));
    QVERIFY(chart);
    chart->addPoint(ChartPoint{21.5, 25.0, RelayState::Released, {}});

    QWidget window;
    window.show();
    // release() gives up ownership, so the unique_ptr does not delete a chart that is now on show.
    // The widget is then found below window, and so it goes when window does.
    chart.release()->showBeside(window);
    auto *grafico = window.findChild<QWidget *>(QStringLiteral("Grafico"));
    QVERIFY(grafico);
    // A child in ownership but a window of its own on the screen, not a pane inside its parent.
    QVERIFY(grafico->isWindow());
    QVERIFY(grafico->isVisible());
    QCOMPARE(grafico->windowTitle(), QStringLiteral("Grafico"));
    auto *pause = grafico->findChild<QPushButton *>(QStringLiteral("pausa"));
    QVERIFY(pause);
    // click() runs the connected code before it returns, so the new text can be read without an
    // event loop.
    pause->click();
    QCOMPARE(pause->text(), QStringLiteral("Riprendi"));
}

void ChartModuleTest::moduleThatCannotServe_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reasonStart");
    QTest::addColumn<QString>("named");
    // Static because the rows are used after this function has returned: a local folder would be
    // deleted by then, and fake.so with it.
    static QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.so"));
    // The + binds tighter than <<, so the last column is one string: the path followed by ": no
    // such file".
    QTest::newRow("no such file") << missing << "cannot load the chart module: " << missing + ": no such file";
    const QString fake = dir.filePath(QStringLiteral("fake.so"));
    QVERIFY(writeFakeModule(fake));
    // Only the path is expected in the reason, since the rest of the wording comes from the
    // system's loader.
    QTest::newRow("not a library") << fake << "cannot load the chart module: " << fake;
    // A real library that loads, but holds no maker.
    const QString core = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    // Loading succeeds here and the lookup fails, so the reason starts differently and names the
    // function that was not found.
    QTest::newRow("library without the maker") << core << "the chart module " << "station_make_chart";
}

void ChartModuleTest::moduleThatCannotServe()
{
    QFETCH(QString, file);
    QFETCH(QString, reasonStart);
    QFETCH(QString, named);
    ChartModule module(file);
    const QString reason = module.open();
    QVERIFY2(reason.startsWith(reasonStart), qPrintable(reason));
    QVERIFY2(reason.contains(named), qPrintable(reason));
    // After a failed open the maker returns null instead of calling into a module that is not
    // there.
    QVERIFY(!module.makeChart(QStringLiteral("V")));
}

void ChartModuleTest::programWithoutItsModule_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("chartVariable");
    QTest::addColumn<ModuleFile>("module");
    // Six rows: each program asked for its chart by argument, by environment variable, and by
    // argument together with a record and a trace. An empty chartVariable leaves the variable
    // unset.
    for (const QString program : {"rt2045", "rt2047"}) {
        const QByteArray name = program.toLatin1();
        QTest::newRow(name + " --chart, no module") << program << QStringList{"--chart"} << QString() << ModuleFile::Missing;
        QTest::newRow(name + " STATION_CHART=1, no module") << program << QStringList{} << "1" << ModuleFile::Missing;
        QTest::newRow(name + " --chart, --record and --trace, module not a library")
            << program << QStringList{"--chart", "--record", "r.csv", "--trace", "t.txt"} << QString()
            << ModuleFile::NotALibrary;
    }
}

// A copy of the program in a folder of its own has no module beside it and none in an install
// layout around it: it says so in one line and ends before its window, with no record or trace begun.
void ChartModuleTest::programWithoutItsModule()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, chartVariable);
    QFETCH(ModuleFile, module);
    QTemporaryDir dir;
    const QString copy = dir.filePath(program);
    // QFile::copy carries the permissions over, so the copy can be executed.
    QVERIFY(QFile::copy(QStringLiteral(STATION_PROGRAM_DIR "/") + program, copy));
    // With no module anywhere, the message is expected to name the place in the install layout,
    // reckoned from the copy's folder. The branch below expects the file beside the program
    // instead.
    QString expected = QDir::cleanPath(dir.filePath(QStringLiteral(STATION_CHART_MODULE_FROM_BIN)));
    if (module == ModuleFile::NotALibrary) {
        expected = dir.filePath(QFileInfo(QStringLiteral(STATION_CHART_MODULE)).fileName());
        QVERIFY(writeFakeModule(expected));
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A value inherited from the tester's shell would ask for the chart by itself, and the --chart
    // rows would no longer show that the argument works.
    environment.remove(QStringLiteral("STATION_CHART"));
    if (!chartVariable.isEmpty())
        environment.insert(QStringLiteral("STATION_CHART"), chartVariable);
    QProcess process;
    process.setProcessEnvironment(environment);
    // The relative names r.csv and t.txt would land in this folder, which is where the last two
    // checks look for them.
    process.setWorkingDirectory(dir.path());
    process.start(copy, arguments);
    // A program that opened its window would run on, so thirty seconds without an end counts as
    // that failure.
    QVERIFY2(process.waitForFinished(30000), "the program did not end: it went on without its chart");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(err.startsWith(program + QStringLiteral(": cannot load the chart module: ")), qPrintable(err));
    QVERIFY2(err.contains(expected), qPrintable(err));
    // Exactly one line: a loader message that ran over several lines would fail here.
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("r.csv"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("t.txt"))));
}

QTEST_MAIN(ChartModuleTest)
#include "chartmoduletest.moc"
