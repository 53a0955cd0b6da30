// station-lesson: opens a lesson file with the program it names, as a double-click in the file
// manager, the menu entry "Lezione" and ./station lesson do.
#include "cardregistry.h"
#include "guistart.h"
#include "lesson.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

#include <cstdio>

namespace {

constexpr int UsageError = 2;

void print(FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text), stream);
    std::fflush(stream);
}

// The lesson at path, or none: its problems on standard error and, with a window, in a box.
std::optional<station::Lesson> lessonAt(const QString &path, bool withWindow)
{
    const station::LessonReading reading = station::readLesson(path, station::cardNames(), QDir::homePath());
    if (reading.lesson)
        return reading.lesson;
    const QString problems = reading.problemsText(path);
    print(stderr, problems + QLatin1Char('\n'));
    if (withWindow)
        QMessageBox::critical(nullptr, QStringLiteral("Lezione"),
                              QStringLiteral("La lezione %1 non si può aprire:\n\n%2")
                                  .arg(QFileInfo(path).fileName(), problems));
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    auto parsing = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("station-lesson"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STATION_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens a lesson file (NAME.lesson.toml) with the program it names, as PROGRAM --lesson FILE does;\n"
        "a lesson with a problem opens nothing and is told with its line and key. With no file, a dialog\n"
        "asks for one. Options after the file go to the program."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption which(QStringLiteral("which-program"),
                                   QStringLiteral("Checks the lesson and prints its program and port (0: it asks), "
                                                  "without starting anything."));
    parser.addOption(which);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the lesson file"), QStringLiteral("[FILE]"));
    parser.addPositionalArgument(QStringLiteral("options"), QStringLiteral("the program's options"), QStringLiteral("[OPTIONS...]"));
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.process(*parsing);
    QStringList arguments = parser.positionalArguments();
    if (parser.isSet(which)) {
        if (arguments.size() != 1) {
            print(stderr, QStringLiteral("station-lesson: --which-program takes one lesson file\n"));
            return UsageError;
        }
        const std::optional<station::Lesson> lesson = lessonAt(arguments.first(), false);
        if (!lesson)
            return UsageError;
        print(stdout, QStringLiteral("%1 %2\n").arg(lesson->program).arg(lesson->port));
        return 0;
    }
    std::unique_ptr<QApplication> application;
    if (arguments.isEmpty() || station::missingDisplayReason({}).isEmpty()) {
        parsing.reset();
        application = station::openGuiApplication(argc, argv, QStringLiteral("station-lesson"));
        station::installItalianTranslation(*application);
    }
    if (arguments.isEmpty()) {
        const QString chosen = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Apri una lezione"), QString(),
                                                            QStringLiteral("Lezioni (*.lesson.toml);;Tutti i file (*)"));
        if (chosen.isEmpty())
            return 0;
        arguments << chosen;
    }
    const QString path = QFileInfo(arguments.takeFirst()).absoluteFilePath();
    const std::optional<station::Lesson> lesson = lessonAt(path, application != nullptr);
    if (!lesson)
        return UsageError;
    // The program beside this one, in the build tree and installed alike.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(lesson->program);
    application.reset();
    return QProcess::execute(program, QStringList{QStringLiteral("--lesson"), path} + arguments);
}
