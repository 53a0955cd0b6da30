#include "lessonwindow.h"

#include "readinglog.h"
#include "recordrun.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

namespace station {

namespace {

// A lesson's instructions load nothing: no picture, no style sheet, no file behind a link.
class InstructionsView final : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int, const QUrl &) override { return {}; }
};

QString minutesAndSeconds(qint64 ms)
{
    const qint64 seconds = (ms + 999) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

LessonWindow::LessonWindow(Lesson lesson, RecordRun *run, QString recordFile, LessonRunFacts who, QWidget *parent)
    : QWidget(parent, Qt::Window), m_lesson(std::move(lesson)), m_run(run), m_recordFile(std::move(recordFile)),
      m_who(std::move(who)), m_clock(steadyMilliseconds)
{
    setObjectName(QStringLiteral("Lezione"));
    setWindowTitle(QStringLiteral("Lezione - %1").arg(m_lesson.title));
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(m_lesson.title, this);
    m_title->setObjectName(QStringLiteral("titolo"));
    m_title->setWordWrap(true);
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    layout->addWidget(m_title);

    m_instructions = new InstructionsView(this);
    m_instructions->setObjectName(QStringLiteral("istruzioni"));
    m_instructions->setAccessibleName(QStringLiteral("Istruzioni"));
    m_instructions->setOpenLinks(false);
    m_instructions->setOpenExternalLinks(false);
    m_instructions->setMarkdown(m_lesson.instructions);
    layout->addWidget(m_instructions, 1);

    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("tempo"));
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("stato"));
    m_state->setWordWrap(true);
    layout->addWidget(m_time);
    layout->addWidget(m_state);

    if (m_lesson.handInFolder) {
        m_handIn = new QPushButton(QStringLiteral("Consegna"), this);
        m_handIn->setObjectName(QStringLiteral("consegna"));
        m_handInState = new QLabel(this);
        m_handInState->setObjectName(QStringLiteral("consegnato"));
        m_handInState->setWordWrap(true);
        m_handInState->setTextFormat(Qt::PlainText);
        layout->addWidget(m_handIn);
        layout->addWidget(m_handInState);
        connect(m_handIn, &QPushButton::clicked, this, [this] { handIn(); });
    }
    resize(360, 480);
    m_ticks.setInterval(1000);
    connect(&m_ticks, &QTimer::timeout, this, &LessonWindow::refresh);
    m_ticks.start();
    refresh();
}

void LessonWindow::showBeside(QWidget &window)
{
    setParent(&window, Qt::Window);
    // To the left of the program's window, where the chart does not go; else to its right.
    const QRect beside = window.windowHandle() ? window.windowHandle()->frameGeometry() : window.frameGeometry();
    QPoint place = beside.topLeft() - QPoint(8 + frameGeometry().width(), 0);
    if (const QScreen *screen = window.screen()) {
        const QRect room = screen->availableGeometry();
        if (place.x() < room.left())
            place.setX(std::min(beside.right() + 8, room.right() - frameGeometry().width()));
        place.setY(std::max(place.y(), room.top()));
    }
    move(place);
    show();
}

void LessonWindow::refresh()
{
    if (m_run)
        m_run->checkTime(m_clock());
    const QString time = timeText();
    if (m_time->text() != time)
        m_time->setText(time);
    const QString state = stateText();
    if (m_state->text() != state)
        m_state->setText(state);
    if (m_handIn)
        m_handIn->setEnabled(m_run && m_run->rows() > 0);
}

void LessonWindow::endRun()
{
    if (m_run)
        m_run->end();
    refresh();
    raise();
}

QString LessonWindow::timeText() const
{
    switch (m_lesson.run.kind) {
    case RunLimit::Kind::Minutes:
        return QStringLiteral("Tempo rimasto: %1").arg(minutesAndSeconds(m_run ? m_run->msLeft(m_clock()).value_or(0) : 0));
    case RunLimit::Kind::Readings:
        return QStringLiteral("Letture registrate: %1 di %2").arg(m_run ? m_run->rows() : 0).arg(m_lesson.run.amount);
    case RunLimit::Kind::None:
        break;
    }
    return m_run ? QStringLiteral("Letture registrate: %1").arg(m_run->rows()) : QStringLiteral("Durata libera");
}

QString LessonWindow::stateText() const
{
    if (!m_run)
        return QStringLiteral("Questa lezione non registra le letture.");
    switch (m_run->state()) {
    case RecordRun::State::Waiting:
        return QStringLiteral("Avvia la misura: la prova comincia con la prima lettura.");
    case RecordRun::State::Running:
        return QStringLiteral("Prova in corso: le letture vengono registrate.");
    case RecordRun::State::Ended:
        break;
    }
    return QStringLiteral("Prova finita: la registrazione si è fermata, la misura continua.");
}

HandInOutcome LessonWindow::handIn()
{
    LessonRunFacts facts = m_who;
    if (m_run) {
        facts.started = m_run->startedAt();
        facts.ended = m_run->endedAt();
        facts.rows = m_run->rows();
    }
    const HandInOutcome outcome = handInWorkbook(m_lesson, m_recordFile, facts, QDateTime::currentDateTime());
    if (!outcome.failure.isEmpty()) {
        if (m_handInState)
            m_handInState->setText(QStringLiteral("Consegna non riuscita."));
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Consegna"),
                                    QStringLiteral("Non riesco a consegnare la prova:\n%1").arg(outcome.failure),
                                    QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
        return outcome;
    }
    if (m_handInState)
        m_handInState->setText(QStringLiteral("Consegnata: %1").arg(QFileInfo(outcome.path).fileName()));
    if (m_handedIn)
        m_handedIn(outcome.path);
    return outcome;
}

} // namespace station
