#include "lessonbar.h"

#include "handinbox.h"
#include "lessonsender.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace station {

LessonBar::LessonBar(LessonSender &sender, HandInBox &handIns, QWidget *parent)
    : QWidget(parent), m_sender(sender), m_handIns(handIns)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_send = new QPushButton(QStringLiteral("Invia lezione..."), this);
    m_send->setObjectName(QStringLiteral("inviaLezione"));
    m_end = new QPushButton(QStringLiteral("Termina lezione"), this);
    m_end->setObjectName(QStringLiteral("terminaLezione"));
    m_lesson = new QLabel(this);
    m_lesson->setObjectName(QStringLiteral("lezione"));
    m_handedIn = new QLabel(this);
    m_handedIn->setObjectName(QStringLiteral("consegne"));
    m_handedIn->setWordWrap(true);
    row->addWidget(m_send);
    row->addWidget(m_end);
    row->addWidget(m_lesson, 1);
    row->addWidget(m_handedIn, 2);
    connect(m_send, &QPushButton::clicked, this, &LessonBar::chooseLesson);
    connect(m_end, &QPushButton::clicked, this, &LessonBar::endLesson);
    connect(&m_sender, &LessonSender::changed, this, &LessonBar::showLesson);
    connect(&m_sender, &LessonSender::refused, this, &LessonBar::tell);
    connect(&m_handIns, &HandInBox::received, this, &LessonBar::showLesson);
    showLesson();
}

void LessonBar::chooseLesson()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Invia lezione"), QString(),
                                                      QStringLiteral("Lezioni (*.lesson.toml *.toml)"));
    if (!path.isEmpty())
        sendLesson(path);
}

void LessonBar::sendLesson(const QString &path)
{
    if (const QString problem = m_sender.send(path); !problem.isEmpty())
        tell(problem);
}

void LessonBar::endLesson()
{
    if (const QString problem = m_sender.end(); !problem.isEmpty())
        tell(problem);
}

void LessonBar::showLesson()
{
    m_end->setEnabled(m_sender.hasLesson() && m_sender.state() == LessonState::Open);
    if (!m_sender.hasLesson()) {
        m_lesson->setText(QStringLiteral("Nessuna lezione inviata"));
        m_handedIn->clear();
        return;
    }
    m_lesson->setText(QStringLiteral("Lezione: %1 (%2)")
                          .arg(m_sender.title(), m_sender.state() == LessonState::Open ? QStringLiteral("in corso")
                                                                                       : QStringLiteral("terminata")));
    const QStringList stations = m_handIns.handedIn(m_sender.id());
    m_handedIn->setText(stations.isEmpty() ? QStringLiteral("Consegne: nessuna")
                                           : QStringLiteral("Consegne (%1): %2").arg(stations.size()).arg(stations.join(QStringLiteral(", "))));
}

void LessonBar::tell(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Lezione"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

} // namespace station
