#include "relaycontacts.h"

#include "artworkcanvas.h"

#include <QPainter>

namespace station::boardwindow {

namespace {
QString closedText(RelayContacts::Closed closed)
{
    return closed == RelayContacts::Closed::CommonToNa ? QStringLiteral("chiusi C e NA") : QStringLiteral("chiusi C e NC");
}
} // namespace

RelayContacts::RelayContacts(QWidget *parent) : QWidget(parent)
{
    setFixedSize(150, 70);
    setAccessibleName(QStringLiteral("Contatti del relè"));
    setAccessibleDescription(closedText(m_closed));
}

void RelayContacts::setClosed(Closed closed)
{
    if (closed == m_closed)
        return;
    m_closed = closed;
    setAccessibleDescription(closedText(closed));
    update();
}

void RelayContacts::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF na(25, 20), common(75, 20), nc(125, 20);
    // The blade from C reaches the terminal it closes on.
    painter.setPen(QPen(artwork::colours::copper, 5, Qt::SolidLine, Qt::RoundCap));
    const QPointF &target = m_closed == Closed::CommonToNa ? na : nc;
    painter.drawLine(common + QPointF(0, 8), target + QPointF(0, 8));
    painter.setFont(artwork::artFont(13, QFont::Bold));
    const struct { QPointF at; const char *name; } terminals[] = {{na, "NA"}, {common, "C"}, {nc, "NC"}};
    for (const auto &terminal : terminals) {
        painter.setPen(QPen(artwork::colours::boardEdge, 2));
        painter.setBrush(QColor(200, 200, 200));
        painter.drawEllipse(terminal.at + QPointF(0, 8), 8, 8);
        painter.setPen(artwork::colours::silk);
        painter.drawText(QRectF(terminal.at.x() - 20, 40, 40, 24), Qt::AlignCenter, QString::fromLatin1(terminal.name));
    }
}

} // namespace station::boardwindow
