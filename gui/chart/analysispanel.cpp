#include "analysispanel.h"

#include "analysistext.h"
#include "spancursor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace station {

namespace {

QString readingText(const std::optional<CursorReading> &reading, const QString &unit)
{
    if (!reading)
        return QString::fromUtf16(NoFigure);
    return QStringLiteral("%1   %2").arg(clockText(reading->at), quantityText(reading->value, unit));
}

} // namespace

AnalysisPanel::AnalysisPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("analisi"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto group = [this, layout](const QString &title) {
        auto *box = new QGroupBox(title, this);
        auto *form = new QFormLayout(box);
        form->setVerticalSpacing(2);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        layout->addWidget(box);
        return form;
    };
    QFormLayout *cursors = group(QStringLiteral("Cursori"));
    addField(cursors, QStringLiteral("cursoreA"), QStringLiteral("Cursore A"));
    addField(cursors, QStringLiteral("cursoreB"), QStringLiteral("Cursore B"));
    addField(cursors, QStringLiteral("deltaT"), QStringLiteral("Δt"), QStringLiteral("Δt da A a B"));
    addField(cursors, QStringLiteral("deltaValore"), QStringLiteral("Δ valore"), QStringLiteral("Δ valore da A a B"));
    addField(cursors, QStringLiteral("pendenzaAB"), QStringLiteral("Pendenza"), QStringLiteral("Pendenza da A a B"));
    QFormLayout *statistics = group(QStringLiteral("Statistiche"));
    addField(statistics, QStringLiteral("tratto"), QStringLiteral("Di"), QStringLiteral("Statistiche di"));
    addField(statistics, QStringLiteral("letture"), QStringLiteral("Letture"));
    addField(statistics, QStringLiteral("minimo"), QStringLiteral("Minimo"));
    addField(statistics, QStringLiteral("massimo"), QStringLiteral("Massimo"));
    addField(statistics, QStringLiteral("media"), QStringLiteral("Media"));
    addField(statistics, QStringLiteral("deviazione"), QStringLiteral("Dev. standard"), QStringLiteral("Deviazione standard"));
    addField(statistics, QStringLiteral("prima"), QStringLiteral("Prima ora"));
    addField(statistics, QStringLiteral("ultima"), QStringLiteral("Ultima ora"));
    QFormLayout *line = group(QStringLiteral("Retta di regressione"));
    addField(line, QStringLiteral("pendenza"), QStringLiteral("Pendenza"), QStringLiteral("Retta di regressione: pendenza"));
    addField(line, QStringLiteral("intercetta"), QStringLiteral("Intercetta"), QStringLiteral("Retta di regressione: intercetta"))
        ->setToolTip(QStringLiteral("Il valore della retta a t = 0, la prima lettura"));
    addField(line, QStringLiteral("r2"), QStringLiteral("R²"), QStringLiteral("Retta di regressione: R²"));
    layout->addStretch();
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("Dev. standard: 0,0399948 V/s (2,39969 V/min)")) + 40);
}

QLineEdit *AnalysisPanel::addField(QFormLayout *form, const QString &name, const QString &caption, const QString &spoken)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFrame(false);
    field->setAccessibleName(spoken.isEmpty() ? caption : spoken);
    field->setText(QString::fromUtf16(NoFigure));
    auto *label = new QLabel(caption + QLatin1Char(':'), this);
    label->setBuddy(field);
    form->addRow(label, field);
    m_fields.insert(name, field);
    return field;
}

void AnalysisPanel::setText(const QString &field, const QString &text)
{
    QLineEdit *edit = m_fields.value(field);
    if (edit->text() == text)
        return;
    edit->setText(text);
    edit->setCursorPosition(0);
}

QString AnalysisPanel::text(const QString &field) const
{
    const QLineEdit *edit = m_fields.value(field);
    return edit ? edit->text() : QString();
}

void AnalysisPanel::showFigures(const AnalysisFigures &figures)
{
    const QString &unit = figures.unit;
    setText(QStringLiteral("cursoreA"), readingText(figures.a, unit));
    setText(QStringLiteral("cursoreB"), readingText(figures.b, unit));
    std::optional<CursorSpan> between;
    if (figures.a && figures.b)
        between = cursorSpan(figures.a->at, figures.a->value, figures.b->at, figures.b->value);
    setText(QStringLiteral("deltaT"), between ? secondsText(between->seconds) : QString::fromUtf16(NoFigure));
    setText(QStringLiteral("deltaValore"),
            quantityText(between ? std::optional<double>(between->change) : std::nullopt, unit));
    setText(QStringLiteral("pendenzaAB"), slopeText(between ? between->slopePerSecond : std::nullopt, unit));
    setText(QStringLiteral("tratto"), figures.span == AnalysedSpan::BetweenCursors ? QStringLiteral("tra i cursori A e B")
                                                                                  : QStringLiteral("parte visibile"));
    const SpanSummary &summary = figures.summary;
    const bool any = summary.count > 0;
    const auto ifAny = [any](double value) { return any ? std::optional<double>(value) : std::nullopt; };
    setText(QStringLiteral("letture"), figureText(double(summary.count), 15));
    setText(QStringLiteral("minimo"), quantityText(ifAny(summary.min), unit));
    setText(QStringLiteral("massimo"), quantityText(ifAny(summary.max), unit));
    setText(QStringLiteral("media"), quantityText(ifAny(summary.mean), unit));
    setText(QStringLiteral("deviazione"), quantityText(summary.standardDeviation, unit));
    setText(QStringLiteral("prima"), any ? clockText(summary.firstAt) : QString::fromUtf16(NoFigure));
    setText(QStringLiteral("ultima"), any ? clockText(summary.lastAt) : QString::fromUtf16(NoFigure));
    setText(QStringLiteral("pendenza"), slopeText(figures.fit.slopePerSecond, unit));
    setText(QStringLiteral("intercetta"), quantityText(figures.fit.intercept, unit));
    setText(QStringLiteral("r2"), figures.fit.rSquared ? QLocale().toString(*figures.fit.rSquared, 'f', 4)
                                                       : QString::fromUtf16(NoFigure));
}

} // namespace station
