/*
 * Shows port A's outputs as LEDs and port B's inputs as clickable switches, with the switches'
 * value written out below. A click does not change the model directly: toggle sends a command
 * through the feed, and refresh then sets the buttons from what the card holds. The card is thus
 * the one source of the switches' state, whether a change comes from this window or from
 * elsewhere.
 */
#include "digitalioface.h"

#include "boardfeed.h"
#include "cardcommand.h"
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
    // Grid rows: 0 to 2 hold the outputs' title, LEDs and names, 3 and 4 the inputs' title and
    // switches, 5 the value. Each bit has its own column, with bit 0 at the left.
    grid->addWidget(silkLabel(QStringLiteral("Uscite porta A"), this), 0, 0, 1, 8);
    grid->addWidget(silkLabel(QStringLiteral("Ingressi porta B (DIP)"), this), 3, 0, 1, 8);
    for (int bit = 0; bit < 8; ++bit) {
        m_leds[bit] = new Indicator(QStringLiteral("LED A%1").arg(bit), QSize(34, 34), Indicator::led(), this);
        grid->addWidget(m_leds[bit], 1, bit, Qt::AlignCenter);
        grid->addWidget(silkLabel(QStringLiteral("A%1").arg(bit), this, 11), 2, bit, Qt::AlignCenter);

        // Switches are numbered from 1 and bits from 0, so switch 1 is port B bit 0 and switch 8
        // is bit 7.
        auto *button = new QPushButton(QString::number(bit + 1), this);
        button->setCheckable(true);
        button->setAccessibleName(QStringLiteral("Interruttore %1").arg(bit + 1));
        button->setToolTip(QStringLiteral("Interruttore %1: porta B bit %2").arg(bit + 1).arg(bit));
        button->setFixedSize(34, 52);
        // The padding moves the number instead of a drawn lever: it sits in the lower half when
        // the switch is off and in the upper half when it is on.
        button->setStyleSheet(QStringLiteral("QPushButton { background: #c8281e; color: white; border: 2px solid #7a1410;"
                                             " padding-top: 26px; font-weight: bold; }"
                                             "QPushButton:checked { padding-top: 0px; padding-bottom: 26px; }"));
        // clicked comes only from the user, while toggled would also fire on the setChecked calls
        // in refresh and send commands back to the card.
        connect(button, &QPushButton::clicked, this, [this, bit] { toggle(bit); });
        m_switches[bit] = button;
        grid->addWidget(button, 4, bit, Qt::AlignCenter);
    }
    grid->addLayout(switchesValue(), 5, 0, 1, 8);
    // Must come last, since it runs refresh, which uses every LED, switch and label made above.
    follow();
}

// The switches' value as the programs show it: in decimal, and in binary with bit 0 first
// and each bit's number under its digit.
QGridLayout *DigitalIoFace::switchesValue()
{
    QFont digits(QStringLiteral("Liberation Mono"));
    digits.setStyleHint(QFont::Monospace);
    digits.setPixelSize(15);
    digits.setBold(true);
    m_decimal = silkLabel(QString(), this);
    m_decimal->setAccessibleName(QStringLiteral("Numero decimale"));
    m_binary = silkLabel(QString(), this);
    m_binary->setFont(digits);
    m_binary->setAccessibleName(QStringLiteral("Numero binario"));
    QLabel *bitNumbers = silkLabel(QStringLiteral("0 1 2 3 4 5 6 7"), this, 11);
    // Replaces the font silkLabel has set with the one m_binary uses; in another width or size the
    // numbers would drift away from their digits.
    bitNumbers->setFont(digits);
    bitNumbers->setAccessibleName(QStringLiteral("Numeri dei bit"));

    auto *rows = new QGridLayout;
    rows->addWidget(silkLabel(QStringLiteral("Numero decimale"), this), 0, 0);
    rows->addWidget(m_decimal, 0, 1);
    rows->addWidget(silkLabel(QStringLiteral("Numero binario"), this), 1, 0);
    rows->addWidget(m_binary, 1, 1);
    rows->addWidget(silkLabel(QStringLiteral("bit"), this, 11), 2, 0);
    rows->addWidget(bitNumbers, 2, 1);
    rows->setColumnStretch(1, 1);
    return rows;
}

void DigitalIoFace::toggle(int bit)
{
    // The command carries all eight switches at once, so one bit is flipped in the card's present
    // value: with switches at 5, bit 1 gives 5 ^ 2 = 7 and bit 0 gives 5 ^ 1 = 4.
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
    setText(m_decimal, QString::number(switches));
    setText(m_binary, board::bitRow(switches));
}

} // namespace station::boardwindow
