#include "voltmeterface.h"

#include "boardfeed.h"
#include "indicator.h"
#include "voltmetercard.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include <cmath>

namespace station::boardwindow {

namespace {
// The highest range's full scale: the slider counts tenths of a volt up to it.
constexpr double HighestRange = 1000.0;
}

VoltmeterFace::VoltmeterFace(board::BoardFeed &feed, QWidget *parent) : CardFace(feed, parent)
{
    auto *columns = new QHBoxLayout(this);
    columns->addWidget(cardPicture(QStringLiteral("card-rt2047"), this), 0, Qt::AlignTop);
    auto *grid = new QGridLayout;
    columns->addLayout(grid);

    m_voltage = new QDoubleSpinBox(this);
    m_voltage->setRange(0.0, board::VoltmeterCard::HighestVolts);
    m_voltage->setDecimals(3);
    m_voltage->setSingleStep(0.1);
    m_voltage->setSuffix(QStringLiteral(" V"));
    m_voltage->setAccessibleName(QStringLiteral("Tensione"));
    m_voltage->setKeyboardTracking(false);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, static_cast<int>(HighestRange * 10));
    m_slider->setAccessibleName(QStringLiteral("Tensione, cursore"));
    m_slider->setMinimumWidth(220);
    m_range = silkLabel(QString(), this);
    m_byte = silkLabel(QString(), this);
    m_overrange = new Indicator(QStringLiteral("Fuori scala"), QSize(28, 28), Indicator::led(), this);

    grid->addWidget(silkLabel(QStringLiteral("Tensione d'ingresso"), this), 0, 0, 1, 2);
    grid->addWidget(m_slider, 1, 0);
    grid->addWidget(m_voltage, 1, 1);
    grid->addWidget(m_range, 2, 0, 1, 2);
    grid->addWidget(m_byte, 3, 0, 1, 2);
    grid->addWidget(silkLabel(QStringLiteral("Fuori scala"), this), 4, 0);
    grid->addWidget(m_overrange, 4, 1, Qt::AlignLeft);

    connect(m_voltage, &QDoubleSpinBox::valueChanged, this, [this](double volts) {
        if (m_slider->value() != static_cast<int>(std::lround(volts * 10))) {
            const QSignalBlocker blocker(m_slider);
            m_slider->setValue(static_cast<int>(std::lround(volts * 10)));
        }
        this->feed().command(QStringLiteral("volt %1").arg(volts, 0, 'f', 3));
    });
    connect(m_slider, &QSlider::valueChanged, this, [this](int tenths) { m_voltage->setValue(tenths / 10.0); });
    follow();
}

void VoltmeterFace::refresh()
{
    const board::BoardModel &model = feed().model();
    if (const auto *card = dynamic_cast<const board::VoltmeterCard *>(&model.card());
        card && m_voltage->value() != card->volts() && !m_voltage->hasFocus()) {
        const QSignalBlocker blocker(m_voltage);
        m_voltage->setValue(card->volts());
        const QSignalBlocker sliderBlocker(m_slider);
        m_slider->setValue(static_cast<int>(std::lround(m_voltage->value() * 10)));
    }
    const auto fullScale = board::VoltmeterCard::fullScale(model.portB().driven());
    setText(m_range, fullScale ? QStringLiteral("Portata: %1 V").arg(*fullScale) : QStringLiteral("Portata: nessuna"));
    const std::uint8_t measured = model.card().inputA();
    setText(m_byte, QStringLiteral("Byte del convertitore: %1").arg(measured));
    m_overrange->setLight(measured == 255 ? Indicator::Light::Lit : Indicator::Light::Dark);
}

} // namespace station::boardwindow
