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
    const bool thresholds = std::any_of(m_samples.cbegin(), m_samples.cend(), [](const Sample &s) { return bool(s.point.threshold); });
    const bool relays = std::any_of(m_samples.cbegin(), m_samples.cend(), [](const Sample &s) { return s.point.relay != RelayState::None; });
    const bool ranges = std::any_of(m_samples.cbegin(), m_samples.cend(), [](const Sample &s) { return !s.point.range.isEmpty(); });
    QStringList header{QStringLiteral("ora locale"), QStringLiteral("scarto da UTC"), m_valueTitle};
    if (thresholds)
        header << QStringLiteral("soglia");
    if (relays)
        header << QStringLiteral("relè");
    if (ranges)
        header << QStringLiteral("portata");
    Workbook book(file);
    book.beginTable(QStringLiteral("Letture"), header);
    for (const Sample &sample : m_samples) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(sample.at);
        const QDateTime local = at.toOffsetFromUtc(at.offsetFromUtc());
        QList<Cell> row{local, utcOffsetText(local), sample.point.value};
        if (thresholds)
            row << (sample.point.threshold ? Cell{*sample.point.threshold} : Cell{});
        if (relays)
            row << (sample.point.relay == RelayState::None ? Cell{} : Cell{QString::fromUtf8(relayText(sample.point.relay))});
        if (ranges)
            row << (sample.point.range.isEmpty() ? Cell{} : Cell{sample.point.range});
        book.addRow(row);
    }
    const auto timeOf = [](qint64 ms) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms);
        return Cell{at.toOffsetFromUtc(at.offsetFromUtc())};
    };
    book.addPairs(QStringLiteral("Sessione"),
                  {{QStringLiteral("grafico"), m_valueTitle},
                   {QStringLiteral("prima ora"), m_samples.empty() ? Cell{} : timeOf(m_samples.front().at)},
                   {QStringLiteral("ultima ora"), m_samples.empty() ? Cell{} : timeOf(m_samples.back().at)},
                   {QStringLiteral("righe"), double(m_samples.size())},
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
