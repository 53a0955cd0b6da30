#include "powersupplyface.h"

#include "boardfeed.h"
#include "digitcells.h"

#include <QLabel>
#include <QVBoxLayout>

namespace station::boardwindow {

PowerSupplyFace::PowerSupplyFace(board::BoardFeed &feed, QWidget *parent) : CardFace(feed, parent)
{
    auto *column = new QVBoxLayout(this);
    column->addWidget(silkLabel(QStringLiteral("Tensione d'uscita (V)"), this));
    m_meter = new DigitCells(3, 120, this);
    m_meter->setAccessibleName(QStringLiteral("Tensione d'uscita"));
    column->addWidget(m_meter);
    m_byte = silkLabel(QString(), this);
    column->addWidget(m_byte);
    follow();
}

void PowerSupplyFace::refresh()
{
    using artwork::Segment;
    const int value = feed().model().portA().driven(); // tenths of a volt
    const int tens = value / 100;
    // A meter shows no leading zero in the tens, and the point after the units.
    m_meter->setCells({tens == 0 ? artwork::Segments() : artwork::digitSegments(tens),
                       artwork::digitSegments(value / 10 % 10) | Segment::Point, artwork::digitSegments(value % 10)});
    m_meter->setAccessibleDescription(QStringLiteral("%1 V").arg(value / 10.0, 0, 'f', 1));
    setText(m_byte, QStringLiteral("Byte scritto: %1").arg(value));
}

} // namespace station::boardwindow
