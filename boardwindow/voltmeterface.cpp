#include "voltmeterface.h"

#include "boardfeed.h"
#include "indicator.h"
#include "setpoint.h"
#include "voltmetercard.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

namespace station::boardwindow {

namespace {
// The slider spans the ranges by decades, from a hundredth of the lowest full scale to the
// highest, so that each range can be set with it; the spin box takes any voltage exactly.
constexpr double SliderLowest = 0.01;
constexpr int SliderStepsPerDecade = 50;
} // namespace

VoltmeterFace::VoltmeterFace(board::BoardFeed &feed, QWidget *parent) : CardFace(feed, parent)
{
    auto *columns = new QHBoxLayout(this);
    columns->addWidget(cardPicture(QStringLiteral("card-rt2047"), this), 0, Qt::AlignTop);
    auto *grid = new QGridLayout;
    columns->addLayout(grid);

    m_voltage = new SetPoint(QStringLiteral("Tensione"),
                             {.lowest = 0.0,
                              .highest = board::VoltmeterCard::HighestVolts,
                              .step = 0.1,
                              .decimals = 3,
                              .suffix = QStringLiteral(" V"),
                              .sliderScale = SliderScale::Logarithmic,
                              .sliderSteps = SliderStepsPerDecade,
                              .sliderLowest = SliderLowest,
                              .sliderHighest = board::VoltmeterCard::TopFullScale},
                             this);
    m_range = silkLabel(QString(), this);
    m_byte = silkLabel(QString(), this);
    m_overrange = new Indicator(QStringLiteral("Fuori scala"), QSize(28, 28), Indicator::led(), this);

    grid->addWidget(silkLabel(QStringLiteral("Tensione d'ingresso"), this), 0, 0, 1, 2);
    grid->addWidget(m_voltage->slider(), 1, 0);
    grid->addWidget(m_voltage->spinBox(), 1, 1);
    grid->addWidget(silkLabel(QStringLiteral("cursore a decadi: 0,01 V … 1 V … 1000 V"), this, 11), 2, 0, 1, 2);
    grid->addWidget(m_range, 3, 0, 1, 2);
    grid->addWidget(m_byte, 4, 0, 1, 2);
    grid->addWidget(silkLabel(QStringLiteral("Fuori scala"), this), 5, 0);
    grid->addWidget(m_overrange, 5, 1, Qt::AlignLeft);

    connect(m_voltage, &SetPoint::chosen, this, [this](double volts) {
        this->feed().command(QStringLiteral("volt %1").arg(volts, 0, 'f', 3));
    });
    follow();
}

void VoltmeterFace::refresh()
{
    const board::BoardModel &model = feed().model();
    if (const auto *card = dynamic_cast<const board::VoltmeterCard *>(&model.card()))
        m_voltage->follow(card->volts());
    const auto fullScale = board::VoltmeterCard::fullScale(model.portB().driven());
    setText(m_range, fullScale ? QStringLiteral("Portata: %1 V").arg(*fullScale) : QStringLiteral("Portata: nessuna"));
    const std::uint8_t measured = model.card().inputA();
    setText(m_byte, QStringLiteral("Byte del convertitore: %1").arg(measured));
    m_overrange->setLight(measured == 255 ? Indicator::Light::Lit : Indicator::Light::Dark);
}

} // namespace station::boardwindow
