#include "analysissheet.h"

#include "workbook.h"

#include <QDateTime>

namespace station {

namespace {

Cell timeCell(qint64 msecsSinceEpoch)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    return at.toOffsetFromUtc(at.offsetFromUtc());
}

Cell numberCell(std::optional<double> value)
{
    return value ? Cell{*value} : Cell{};
}

} // namespace

void addAnalysisSheet(Workbook &book, const AnalysisFigures &figures, const QString &spanText,
                      const std::vector<Note> &notes)
{
    const QString &unit = figures.unit;
    const QString perSecond = unit + QStringLiteral("/s");
    const QString perMinute = unit + QStringLiteral("/min");
    book.beginTable(QStringLiteral("Analisi"),
                    {QStringLiteral("voce"), QStringLiteral("valore"), QStringLiteral("unità"), QStringLiteral("testo")});
    const auto add = [&book](const QString &what, const Cell &value, const QString &of = {}, const QString &text = {}) {
        book.addRow({what, value, of.isEmpty() ? Cell{} : Cell{of}, text.isEmpty() ? Cell{} : Cell{text}});
    };
    for (const auto &[name, reading] : {std::pair{QStringLiteral("cursore A"), figures.a}, std::pair{QStringLiteral("cursore B"), figures.b}}) {
        add(name + QStringLiteral(": ora"), reading ? timeCell(reading->at) : Cell{});
        add(name + QStringLiteral(": valore"), reading ? Cell{reading->value} : Cell{}, unit);
    }
    if (figures.a && figures.b) {
        const double seconds = double(figures.b->at - figures.a->at) / 1000.0;
        const double change = figures.b->value - figures.a->value;
        add(QStringLiteral("Δt da A a B"), seconds, QStringLiteral("s"));
        add(QStringLiteral("Δ valore da A a B"), change, unit);
        add(QStringLiteral("pendenza da A a B"), seconds != 0 ? Cell{change / seconds} : Cell{}, perSecond);
    }
    const SpanSummary &summary = figures.summary;
    const bool any = summary.count > 0;
    add(QStringLiteral("statistiche di"), Cell{}, {}, spanText);
    add(QStringLiteral("letture"), double(summary.count));
    add(QStringLiteral("minimo"), any ? Cell{summary.min} : Cell{}, unit);
    add(QStringLiteral("massimo"), any ? Cell{summary.max} : Cell{}, unit);
    add(QStringLiteral("media"), any ? Cell{summary.mean} : Cell{}, unit);
    add(QStringLiteral("deviazione standard"), numberCell(summary.standardDeviation), unit,
        QStringLiteral("del campione (n - 1)"));
    add(QStringLiteral("prima ora"), any ? timeCell(summary.firstAt) : Cell{});
    add(QStringLiteral("ultima ora"), any ? timeCell(summary.lastAt) : Cell{});
    add(QStringLiteral("retta di regressione: pendenza"), numberCell(figures.fit.slopePerSecond), perSecond);
    add(QStringLiteral("retta di regressione: pendenza al minuto"),
        figures.fit.slopePerSecond ? Cell{*figures.fit.slopePerSecond * 60} : Cell{}, perMinute);
    add(QStringLiteral("retta di regressione: intercetta"), numberCell(figures.fit.intercept), unit,
        QStringLiteral("valore a t = 0"));
    add(QStringLiteral("retta di regressione: t = 0"), any ? timeCell(figures.originAt) : Cell{}, {},
        QStringLiteral("la prima lettura"));
    add(QStringLiteral("R²"), numberCell(figures.fit.rSquared));
    for (const Note &note : notes)
        add(QStringLiteral("nota"), timeCell(note.at), {}, note.text);
}

} // namespace station
