#include "classlessonstation.h"

#include "cardregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace station {

namespace {

const QString LessonOption = QStringLiteral("--lesson");

QString classLessonFile()
{
    return QDir::home().filePath(QStringLiteral("Lezioni/classe.lesson.toml"));
}

} // namespace

QString replaceProcess(const QString &program, const QStringList &arguments)
{
    if (!QFileInfo(program).isExecutable())
        return QStringLiteral("%1 is not there to run").arg(program);
#ifdef Q_OS_UNIX
    QList<QByteArray> encoded{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        encoded << argument.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv.front(), argv.data());
    return QString::fromLocal8Bit(std::strerror(errno));
#else
    if (!QProcess::startDetached(program, arguments))
        return QStringLiteral("%1 did not start").arg(program);
    std::exit(0);
#endif
}

ClassLessonStation::ClassLessonStation(QWidget &window, QStringList arguments, Restart restart,
                                       std::function<void()> endRun)
    : m_window(&window), m_arguments(std::move(arguments)), m_restart(std::move(restart)), m_endRun(std::move(endRun)),
      m_follower(classLessonFile(), lessonOf(m_arguments), cardNames(), QDir::homePath())
{
}

void ClassLessonStation::take(const QByteArray &payload)
{
    const ClassLessonFollower::Decision decision = m_follower.take(payload);
    switch (decision.step) {
    case ClassLessonFollower::Step::Nothing:
        return;
    case ClassLessonFollower::Step::Refused:
        if (!decision.refusal.isEmpty())
            tell(QStringLiteral("La lezione inviata alla classe non si può seguire; il programma continua come "
                                "prima.\n%1").arg(decision.refusal),
                 QStringLiteral("the class's lesson is refused, the program goes on as it was: %1").arg(decision.refusal));
        return;
    case ClassLessonFollower::Step::End:
        m_endRun();
        tell(QStringLiteral("L'insegnante ha terminato la lezione \"%1\": la registrazione si è fermata; "
                            "consegna la prova con \"Consegna\".")
                 .arg(decision.lesson->lesson.title),
             QStringLiteral("the teacher ended the lesson \"%1\"").arg(decision.lesson->lesson.title));
        return;
    case ClassLessonFollower::Step::Start: {
        const QString program = decision.lesson->lesson.program;
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(program);
        const QString why = m_restart(path, onLesson(m_arguments, m_follower.lessonFile()));
        if (!why.isEmpty())
            tell(QStringLiteral("Non riesco ad avviare %1 sulla lezione della classe: %2").arg(program, why),
                 QStringLiteral("cannot start %1 on the class's lesson: %2").arg(program, why));
        return;
    }
    }
}

QString ClassLessonStation::lessonOf(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == LessonOption && i + 1 < arguments.size())
            return arguments.at(i + 1);
        if (arguments.at(i).startsWith(LessonOption + QLatin1Char('=')))
            return arguments.at(i).mid(LessonOption.size() + 1);
    }
    return {};
}

QStringList ClassLessonStation::onLesson(const QStringList &arguments, const QString &lessonFile)
{
    QStringList result;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == LessonOption)
            ++i;
        else if (!arguments.at(i).startsWith(LessonOption + QLatin1Char('=')))
            result << arguments.at(i);
    }
    return result << LessonOption << lessonFile;
}

void ClassLessonStation::tellHandIn(const QString &failure)
{
    if (failure.isEmpty())
        tell(QStringLiteral("La consegna è stata inviata all'insegnante."), QStringLiteral("the hand-in went to the teacher"));
    else
        tell(QStringLiteral("La consegna non è arrivata all'insegnante: %1. Resta nella cartella delle consegne.")
                 .arg(failure),
             QStringLiteral("the hand-in did not reach the teacher: %1").arg(failure));
}

void ClassLessonStation::tell(const QString &text, const QString &line)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(m_arguments.value(0)).fileName()), qPrintable(line));
    std::fflush(stderr);
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Lezione della classe"), text, QMessageBox::Ok,
                                m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

} // namespace station
