#include "projectorview.h"

#include "analysistext.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace station {

ProjectorView::ProjectorView(const QString &valueTitle, Source source, QWidget *parent)
    : QMainWindow(parent), m_source(std::move(source)), m_unit(unitOfTitle(valueTitle))
{
    setWindowFlag(Qt::Window);
    auto *content = new QWidget(this);
    m_value = new QLabel(content);
    m_caption = new QLabel(content);
    setObjectName(QStringLiteral("Proiettore"));
    setWindowTitle(QStringLiteral("Proiettore — %1").arg(valueTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    // Light on dark, as a projector shows best.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, QColor(255, 230, 80));
    content->setPalette(colours);
    content->setAutoFillBackground(true);
    m_value->setObjectName(QStringLiteral("lettura"));
    m_value->setAccessibleName(QStringLiteral("Lettura"));
    m_value->setAlignment(Qt::AlignCenter);
    m_caption->setObjectName(QStringLiteral("didascalia"));
    m_caption->setAlignment(Qt::AlignCenter);
    auto *column = new QVBoxLayout(content);
    column->addWidget(m_value, 1);
    column->addWidget(m_caption);
    setCentralWidget(content);
    resize(800, 400);
    fitDigits();
    refresh();
    connect(&m_follow, &QTimer::timeout, this, &ProjectorView::refresh);
    m_follow.start(FollowMs);
}

void ProjectorView::refresh()
{
    const std::optional<ProjectedReading> reading = m_source();
    const QString value = reading ? quantityText(reading->value, m_unit) : QStringLiteral("%1 %2").arg(QStringView(NoFigure), m_unit);
    const QString caption = reading ? QStringLiteral("%1 delle %2").arg(reading->what, clockText(reading->at))
                                    : QStringLiteral("nessuna lettura");
    if (m_value->text() != value) {
        m_value->setText(value);
        // The name is the caption; the reading itself is what a screen reader reads next.
        m_value->setAccessibleDescription(value);
    }
    if (m_caption->text() != caption)
        m_caption->setText(caption);
}

QString ProjectorView::valueText() const
{
    return m_value->text();
}

QString ProjectorView::captionText() const
{
    return m_caption->text();
}

void ProjectorView::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    fitDigits();
}

// The digits as large as the window lets the longest reading be: about ten characters wide.
void ProjectorView::fitDigits()
{
    QFont digits = font();
    digits.setBold(true);
    digits.setPixelSize(std::max(24, std::min(height() * 55 / 100, width() / 6)));
    m_value->setFont(digits);
    QFont small = font();
    small.setPixelSize(std::max(14, height() / 14));
    m_caption->setFont(small);
}

} // namespace station
