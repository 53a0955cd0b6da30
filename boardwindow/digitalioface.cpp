#include "digitalioface.h"

#include "boardfeed.h"
#include "indicator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace station::boardwindow {

DigitalIoFace::DigitalIoFace(board::BoardFeed &feed, QWidget *parent) : CardFace(feed, parent)
{
    auto *columns = new QHBoxLayout(this);
    columns->addWidget(cardPicture(QStringLiteral("card-rt2041"), this), 0, Qt::AlignTop);
    auto *grid = new QGridLayout;
    columns->addLayout(grid);
    grid->addWidget(silkLabel(QStringLiteral("Uscite porta A"), this), 0, 0, 1, 8);
    grid->addWidget(silkLabel(QStringLiteral("Ingressi porta B (DIP)"), this), 3, 0, 1, 8);
    for (int bit = 0; bit < 8; ++bit) {
        m_leds[bit] = new Indicator(QStringLiteral("LED A%1").arg(bit), QSize(34, 34), Indicator::led(), this);
        grid->addWidget(m_leds[bit], 1, bit, Qt::AlignCenter);
        grid->addWidget(silkLabel(QStringLiteral("A%1").arg(bit), this, 11), 2, bit, Qt::AlignCenter);

        auto *button = new QPushButton(QString::number(bit + 1), this);
        button->setCheckable(true);
        button->setAccessibleName(QStringLiteral("Interruttore %1").arg(bit + 1));
        button->setToolTip(QStringLiteral("Interruttore %1: porta B bit %2").arg(bit + 1).arg(bit));
        button->setFixedSize(34, 52);
        button->setStyleSheet(QStringLiteral("QPushButton { background: #c8281e; color: white; border: 2px solid #7a1410;"
                                             " padding-top: 26px; font-weight: bold; }"
                                             "QPushButton:checked { padding-top: 0px; padding-bottom: 26px; }"));
        connect(button, &QPushButton::clicked, this, [this, bit] { toggle(bit); });
        m_switches[bit] = button;
        grid->addWidget(button, 4, bit, Qt::AlignCenter);
    }
    m_value = silkLabel(QString(), this);
    grid->addWidget(m_value, 5, 0, 1, 8);
    follow();
}

void DigitalIoFace::toggle(int bit)
{
    const int switches = feed().model().card().inputB() ^ (1 << bit);
    feed().command(QStringLiteral("switches %1").arg(switches));
    // A command the card refused leaves the button as the card has it.
    refresh();
}

void DigitalIoFace::refresh()
{
    const board::BoardModel &model = feed().model();
    const std::uint8_t leds = model.portA().driven();
    const std::uint8_t switches = model.card().inputB();
    for (int bit = 0; bit < 8; ++bit) {
        m_leds[bit]->setLight(leds & (1 << bit) ? Indicator::Light::Lit : Indicator::Light::Dark);
        const bool on = switches & (1 << bit);
        if (m_switches[bit]->isChecked() != on)
            m_switches[bit]->setChecked(on);
    }
    setText(m_value, QStringLiteral("Interruttori: %1  =  %2").arg(switches).arg(switches, 8, 2, QLatin1Char('0')));
}

} // namespace station::boardwindow
