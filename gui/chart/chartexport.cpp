// The chart window's files: its picture as PNG or SVG under a caption, its readings and their
// analysis as a workbook.
#include "chartwindow.h"

#include "analysissheet.h"
#include "chartanalysis.h"
#include "exploringview.h"
#include "workbook.h"

#include <QChartView>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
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

constexpr int CaptionMargin = 8;

} // namespace

QString ChartWindow::pictureCaption() const
{
    QStringList parts;
    const QString title = windowTitle();
    const QString prefix = QStringLiteral("Grafico - ");
    if (!m_recordPath.isEmpty())
        parts << QFileInfo(m_recordPath).fileName();
    else if (title.startsWith(prefix))
        parts << title.mid(prefix.size());
    if (!m_station.isEmpty())
        parts << QStringLiteral("postazione %1").arg(m_station);
    // The day of the readings shown, or of the export when there are none.
    const QDateTime day = m_points.empty() ? QDateTime::currentDateTime()
                                           : QDateTime::fromMSecsSinceEpoch(m_points.readings().front().at);
    parts << QLocale().toString(day.date(), QLocale::LongFormat);
    return parts.join(QStringLiteral(" · "));
}

// The caption on a line of its own above the chart as the window shows it.
void ChartWindow::renderPicture(QPainter &painter, const QRect &area) const
{
    const QFontMetrics metrics(font());
    const int captionHeight = metrics.height() + 2 * CaptionMargin;
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(area.adjusted(CaptionMargin, 0, -CaptionMargin, 0).topLeft() + QPoint(0, CaptionMargin + metrics.ascent()),
                     pictureCaption());
    m_view->render(&painter, QRectF(area.adjusted(0, captionHeight, 0, 0)));
}

QSize ChartWindow::pictureSize() const
{
    return m_view->size() + QSize(0, QFontMetrics(font()).height() + 2 * CaptionMargin);
}

bool ChartWindow::savePicture(const QString &file) const
{
    QImage picture(pictureSize(), QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderPicture(painter, picture.rect());
    painter.end();
    return picture.save(file, "PNG");
}

bool ChartWindow::saveSvg(const QString &file) const
{
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(pictureSize());
    svg.setViewBox(QRect(QPoint(), pictureSize()));
    svg.setTitle(windowTitle());
    svg.setDescription(pictureCaption());
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    renderPicture(painter, QRect(QPoint(), pictureSize()));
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
    const AnalysisFigures &figures = m_analysis->figures();
    addAnalysisSheet(book, figures,
                     figures.span == AnalysedSpan::BetweenCursors ? QStringLiteral("tra i cursori A e B")
                                                                  : QStringLiteral("la parte visibile"),
                     m_analysis->notes());
    return book.close();
}

void ChartWindow::askAndWrite(const Export &what)
{
    const QString file = QFileDialog::getSaveFileName(this, what.title, what.suggestedName, what.filter);
    if (file.isEmpty())
        return;
    if (const QString failure = what.write(file); !failure.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Grafico"), failure);
    else
        tellWritten(file);
}

void ChartWindow::tellWritten(const QString &file)
{
    statusBar()->showMessage(QStringLiteral("Scritto %1").arg(QDir::toNativeSeparators(file)), MessageMs);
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
