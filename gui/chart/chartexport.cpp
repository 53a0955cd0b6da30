// The chart window's files: its picture as PNG or SVG, its readings as a workbook.
#include "chartwindow.h"

#include "workbook.h"

#include <QChartView>
#include <QDateTime>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QSvgGenerator>

namespace station {

namespace {

const char *relayText(RelayState relay)
{
    switch (relay) {
    case RelayState::None:
        return "";
    case RelayState::Released:
        return "Non Attivato";
    case RelayState::Activated:
        return "Attivato";
    }
    return "";
}

QString pictureFailure(const QString &file)
{
    return QStringLiteral("Non riesco a salvare il grafico in %1.").arg(file);
}

} // namespace

bool ChartWindow::savePicture(const QString &file) const
{
    return m_view->grab().save(file, "PNG");
}

bool ChartWindow::saveSvg(const QString &file) const
{
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(m_view->size());
    svg.setViewBox(m_view->rect());
    svg.setTitle(windowTitle());
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    m_view->render(&painter);
    return painter.end();
}

QString ChartWindow::saveWorkbook(const QString &file) const
{
    const bool thresholds = m_points.anyThreshold();
    const bool relays = m_points.anyRelay();
    const bool ranges = m_points.anyRange();
    QStringList header{QStringLiteral("ora locale"), QStringLiteral("scarto da UTC"), m_valueTitle};
    if (thresholds)
        header << QStringLiteral("soglia");
    if (relays)
        header << QStringLiteral("relè");
    if (ranges)
        header << QStringLiteral("portata");
    Workbook book(file);
    book.beginTable(QStringLiteral("Letture"), header);
    const auto readings = m_points.readings();
    const std::vector<ChartPoints::Change> changes = m_points.changes(0, readings.size());
    auto change = changes.cbegin();
    for (size_t index = 0; index < readings.size(); ++index) {
        while (change + 1 != changes.cend() && (change + 1)->index <= index)
            ++change;
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(readings[index].at);
        const QDateTime local = at.toOffsetFromUtc(at.offsetFromUtc());
        QList<Cell> row{local, utcOffsetText(local), readings[index].value};
        if (thresholds)
            row << (change->threshold ? Cell{*change->threshold} : Cell{});
        if (relays)
            row << (change->relay == RelayState::None ? Cell{} : Cell{QString::fromUtf8(relayText(change->relay))});
        if (ranges)
            row << (change->range.isEmpty() ? Cell{} : Cell{change->range});
        book.addRow(row);
    }
    const auto timeOf = [](qint64 ms) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms);
        return Cell{at.toOffsetFromUtc(at.offsetFromUtc())};
    };
    book.addPairs(QStringLiteral("Sessione"),
                  {{QStringLiteral("grafico"), m_valueTitle},
                   {QStringLiteral("prima ora"), readings.empty() ? Cell{} : timeOf(readings.front().at)},
                   {QStringLiteral("ultima ora"), readings.empty() ? Cell{} : timeOf(readings.back().at)},
                   {QStringLiteral("righe"), double(readings.size())},
                   {QStringLiteral("versione"), QStringLiteral(STATION_VERSION)}});
    return book.close();
}

void ChartWindow::askAndWrite(const Export &what)
{
    const QString file = QFileDialog::getSaveFileName(this, what.title, what.suggestedName, what.filter);
    if (file.isEmpty())
        return;
    if (const QString failure = what.write(file); !failure.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Grafico"), failure);
}

void ChartWindow::askAndSave()
{
    askAndWrite({QStringLiteral("Salva il grafico"), QStringLiteral("grafico.png"), QStringLiteral("Immagini PNG (*.png)"),
                 [this](const QString &file) { return savePicture(file) ? QString() : pictureFailure(file); }});
}

void ChartWindow::askAndSaveSvg()
{
    askAndWrite({QStringLiteral("Salva il grafico"), QStringLiteral("grafico.svg"), QStringLiteral("Disegni SVG (*.svg)"),
                 [this](const QString &file) { return saveSvg(file) ? QString() : pictureFailure(file); }});
}

void ChartWindow::askAndSaveWorkbook()
{
    askAndWrite({QStringLiteral("Esporta foglio di calcolo"), QStringLiteral("letture.xlsx"),
                 QStringLiteral("Cartelle di lavoro (*.xlsx)"), [this](const QString &file) {
                     const QString failure = saveWorkbook(file);
                     return failure.isEmpty() ? failure
                                              : QStringLiteral("Non riesco a esportare le letture in %1: %2").arg(file, failure);
                 }});
}

} // namespace station
