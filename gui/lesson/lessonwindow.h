#pragma once

#include "lesson.h"
#include "lessonhandin.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace station {

class RecordRun;

// The window "Lezione" beside a program's: the lesson's title and instructions, the time left of
// its run, the run's state, and "Consegna", which writes the run's workbook into the lesson's
// hand-in folder.
class LessonWindow : public QWidget
{
    Q_OBJECT

public:
    // run and recordFile: the program's record, none when the lesson records nothing; who: the
    // student and the station, for the hand-in.
    LessonWindow(Lesson lesson, RecordRun *run, QString recordFile, LessonRunFacts who, QWidget *parent = nullptr);

    // Shows the window beside the program's, which owns it from then on.
    void showBeside(QWidget &window);
    // The steady clock the time left is read on, in milliseconds; the real one unless told.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    // Reads the clock and shows the time left and the run's state; the window does it each second.
    void refresh();
    // Ends the run now, as the teacher's end of the lesson does: recording stops, measuring goes on.
    void endRun();
    // What "Consegna" does: gives the workbook written, or why none was (also said in the window).
    HandInOutcome handIn();
    // Told each hand-in written, with its path.
    void setHandedInAlert(std::function<void(const QString &)> alert) { m_handedIn = std::move(alert); }

private:
    QString timeText() const;
    QString stateText() const;

    Lesson m_lesson;
    RecordRun *m_run;
    QString m_recordFile;
    LessonRunFacts m_who;
    std::function<qint64()> m_clock;
    std::function<void(const QString &)> m_handedIn;
    QTimer m_ticks;
    QLabel *m_title = nullptr;
    QTextBrowser *m_instructions = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_state = nullptr;
    QLabel *m_handInState = nullptr;
    QPushButton *m_handIn = nullptr;
};

} // namespace station
