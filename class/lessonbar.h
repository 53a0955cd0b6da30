#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace station {

class HandInBox;
class LessonSender;

// The teacher's controls of the lesson above the tiles: "Invia lezione", "Termina lezione", the
// lesson standing and who has handed in for it.
class LessonBar : public QWidget
{
    Q_OBJECT

public:
    LessonBar(LessonSender &sender, HandInBox &handIns, QWidget *parent = nullptr);

    // Sends the lesson file, as the button does after its file box.
    void sendLesson(const QString &path);
    void endLesson();

private:
    void chooseLesson();
    void showLesson();
    void tell(const QString &text);

    LessonSender &m_sender;
    HandInBox &m_handIns;
    QPushButton *m_send;
    QPushButton *m_end;
    QLabel *m_lesson;
    QLabel *m_handedIn;
};

} // namespace station
