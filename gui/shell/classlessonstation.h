#pragma once

#include "classlessonfollower.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;

namespace station {

// Ends this process and runs program with arguments in its place (the same process where the
// system allows it, so that whoever waits for it goes on waiting); gives why when it cannot.
QString replaceProcess(const QString &program, const QStringList &arguments);

// A program started for the class (--class): the lesson the teacher sends starts the lesson's
// program on this station in its place, on the lesson kept in ~/Lezioni; the teacher's end ends
// the run; a lesson that cannot serve is told once, and the program goes on as it was.
class ClassLessonStation
{
public:
    // arguments: the program's own, its name first; restart: ends the program's records and line
    // and replaces it with the program and arguments given, or gives why it cannot.
    using Restart = std::function<QString(const QString &program, const QStringList &arguments)>;

    // endRun: the teacher ended the lesson the program runs.
    ClassLessonStation(QWidget &window, QStringList arguments, Restart restart, std::function<void()> endRun);

    // One message of the class's lesson topic, as it came.
    void take(const QByteArray &payload);
    // The class's lesson the program runs, or empty.
    QString runningId() const { return m_follower.runningId(); }
    // How the hand-in to the teacher went: empty when the broker took it, else why not.
    void tellHandIn(const QString &failure);

    // The lesson file a program's arguments name (--lesson FILE), or empty.
    static QString lessonOf(const QStringList &arguments);
    // The arguments after the program's name, with the lesson file given in place of any other.
    static QStringList onLesson(const QStringList &arguments, const QString &lessonFile);

private:
    // In the window, and in a line on standard error.
    void tell(const QString &text, const QString &line);

    QPointer<QWidget> m_window;
    QStringList m_arguments;
    Restart m_restart;
    std::function<void()> m_endRun;
    ClassLessonFollower m_follower;
};

} // namespace station
