#include "bytemonitor.h"

#include "boardfeed.h"
#include "monitormodel.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace station::boardwindow {

ByteMonitor::ByteMonitor(board::BoardFeed &feed, QWidget *parent) : QWidget(parent), m_model(new MonitorModel(this))
{
    auto *column = new QVBoxLayout(this);
    // The title above the buttons, so that the window can be as narrow as its card's face.
    column->addWidget(new QLabel(QStringLiteral("Monitor dei byte (ms dall'avvio, direzione, decimale, esadecimale, comando)"), this));
    auto *buttons = new QHBoxLayout;
    column->addLayout(buttons);
    buttons->addStretch();
    m_pause = new QPushButton(QStringLiteral("Pausa"), this);
    m_pause->setCheckable(true);
    auto *clear = new QPushButton(QStringLiteral("Cancella"), this);
    auto *save = new QPushButton(QStringLiteral("Salva..."), this);
    for (QPushButton *button : {m_pause, clear, save})
        buttons->addWidget(button);

    m_view = new QListView(this);
    m_view->setModel(m_model);
    m_view->setUniformItemSizes(true);
    m_view->setAccessibleName(QStringLiteral("Monitor"));
    m_view->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
    m_view->setMinimumHeight(72);
    column->addWidget(m_view);

    connect(&feed, &board::BoardFeed::byteReceived, m_model, &MonitorModel::received);
    connect(&feed, &board::BoardFeed::byteSent, m_model, &MonitorModel::sent);
    connect(&feed, &board::BoardFeed::strayByteSent, m_model, &MonitorModel::sentStray);
    connect(&feed, &board::BoardFeed::replyLost, m_model, &MonitorModel::lost);
    connect(m_pause, &QPushButton::toggled, this, [this](bool paused) {
        m_pause->setText(paused ? QStringLiteral("Riprendi") : QStringLiteral("Pausa"));
    });
    connect(clear, &QPushButton::clicked, m_model, &MonitorModel::clear);
    connect(save, &QPushButton::clicked, this, &ByteMonitor::askAndSave);
    connect(&m_batches, &QTimer::timeout, this, &ByteMonitor::showBatch);
    m_batches.start(BatchIntervalMs);
}

void ByteMonitor::showBatch()
{
    if (m_pause->isChecked())
        return;
    // Following the newest line only when the user has not scrolled away from it.
    const bool atEnd = m_model->rowCount() == 0 || m_view->indexAt(m_view->viewport()->rect().bottomLeft()).row() < 0
                       || m_view->indexAt(m_view->viewport()->rect().bottomLeft()).row() >= m_model->rowCount() - 1;
    if (m_model->takeBatch() && atEnd)
        m_view->scrollToBottom();
}

bool ByteMonitor::save(const QString &path, QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    for (int row = 0; row < m_model->rowCount(); ++row)
        file.write((m_model->line(row) + QLatin1Char('\n')).toUtf8());
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

void ByteMonitor::askAndSave()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salva il monitor"), QStringLiteral("monitor.txt"),
                                                      QStringLiteral("Testo (*.txt)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!save(path, &error))
        QMessageBox::warning(this, QStringLiteral("Salva il monitor"), QStringLiteral("Impossibile salvare %1: %2").arg(path, error));
}

} // namespace station::boardwindow
