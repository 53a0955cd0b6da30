#include "lampface.h"

#include "boardfeed.h"
#include "digitcells.h"
#include "indicator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace station::boardwindow {

namespace {
const char *const SegmentNames[8] = {"a", "b", "c", "d", "e", "f", "g", "punto"};
const char *const SegmentLetters[8] = {"a", "b", "c", "d", "e", "f", "g", "dp"};
}

LampFace::LampFace(board::BoardFeed &feed, QWidget *parent) : CardFace(feed, parent)
{
    auto *columns = new QHBoxLayout(this);
    columns->addWidget(cardPicture(QStringLiteral("card-rt2043"), this), 0, Qt::AlignTop);
    auto *grid = new QGridLayout;
    columns->addLayout(grid);
    grid->addWidget(silkLabel(QStringLiteral("Lampade (porta A)"), this), 0, 0, 1, 8);
    for (int bit = 0; bit < 8; ++bit) {
        m_lamps[bit] = new Indicator(QStringLiteral("Lampada %1").arg(bit + 1), QSize(30, 50), Indicator::lamp(bit + 1), this);
        grid->addWidget(m_lamps[bit], 1, bit, Qt::AlignCenter);
    }
    m_digit = new DigitCells(1, 110, this);
    m_digit->setAccessibleName(QStringLiteral("Display"));
    grid->addWidget(silkLabel(QStringLiteral("Display"), this), 2, 0, 1, 8);
    grid->addWidget(m_digit, 3, 0, 4, 3, Qt::AlignLeft);
    // Four segments a row, each with its letter under it as printed beside the digit.
    for (int bit = 0; bit < 8; ++bit) {
        const QString name = QString::fromLatin1(SegmentNames[bit]);
        m_segments[bit] = new Indicator(QStringLiteral("Segmento %1").arg(name), QSize(18, 18), Indicator::led(), this);
        const int row = 3 + bit / 4 * 2;
        const int column = 3 + bit % 4;
        grid->addWidget(m_segments[bit], row, column, Qt::AlignCenter);
        grid->addWidget(silkLabel(QString::fromLatin1(SegmentLetters[bit]), this, 11), row + 1, column, Qt::AlignCenter);
        m_segments[bit]->setToolTip(QStringLiteral("Segmento %1 (bit %2)").arg(name).arg(bit));
    }
    follow();
}

void LampFace::refresh()
{
    const std::uint8_t outputs = feed().model().portA().driven();
    for (int bit = 0; bit < 8; ++bit) {
        const auto light = outputs & (1 << bit) ? Indicator::Light::Lit : Indicator::Light::Dark;
        m_lamps[bit]->setLight(light);
        m_segments[bit]->setLight(light);
    }
    m_digit->setCells({artwork::Segments::fromInt(outputs)});
    QStringList lit;
    for (int bit = 0; bit < 8; ++bit)
        if (outputs & (1 << bit))
            lit << QString::fromLatin1(SegmentLetters[bit]);
    m_digit->setAccessibleDescription(lit.isEmpty() ? QStringLiteral("spento")
                                                    : QStringLiteral("segmenti accesi: %1").arg(lit.join(QLatin1Char(' '))));
}

} // namespace station::boardwindow
