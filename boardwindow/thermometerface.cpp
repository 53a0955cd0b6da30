#include "thermometerface.h"

#include "boardfeed.h"
#include "indicator.h"
#include "relaycontacts.h"
#include "setpoint.h"
#include "thermometercard.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

namespace station::boardwindow {

using board::ThermometerCard;

ThermometerFace::ThermometerFace(board::BoardFeed &feed, QWidget *parent) : CardFace(feed, parent)
{
    auto *columns = new QHBoxLayout(this);
    columns->addWidget(cardPicture(QStringLiteral("card-rt2045"), this), 0, Qt::AlignTop);
    auto *grid = new QGridLayout;
    columns->addLayout(grid);

    // The slider counts half degrees, the sensor's steps.
    m_temperature = new SetPoint(QStringLiteral("Temperatura"),
                                 {.lowest = ThermometerCard::SensorLowest,
                                  .highest = ThermometerCard::SensorHighest,
                                  .step = 0.5,
                                  .decimals = 1,
                                  .suffix = QStringLiteral(" °C"),
                                  .sliderSteps = 2,
                                  .sliderLowest = ThermometerCard::SensorLowest,
                                  .sliderHighest = ThermometerCard::SensorHighest},
                                 this);
    m_drift = new QDoubleSpinBox(this);
    m_drift->setRange(-ThermometerCard::HighestDrift, ThermometerCard::HighestDrift);
    m_drift->setSingleStep(0.5);
    m_drift->setDecimals(3);
    m_drift->setSuffix(QStringLiteral(" °C/min"));
    m_drift->setAccessibleName(QStringLiteral("Deriva"));
    m_drift->setKeyboardTracking(false);
    m_byte = silkLabel(QString(), this);
    m_relay = new Indicator(QStringLiteral("Relè"), QSize(28, 28), Indicator::led(), this);
    m_contacts = new RelayContacts(this);

    grid->addWidget(silkLabel(QStringLiteral("Temperatura della sonda"), this), 0, 0, 1, 2);
    grid->addWidget(m_temperature->slider(), 1, 0);
    grid->addWidget(m_temperature->spinBox(), 1, 1);
    grid->addWidget(silkLabel(QStringLiteral("Deriva"), this), 2, 0);
    grid->addWidget(m_drift, 2, 1);
    grid->addWidget(m_byte, 3, 0, 1, 2);
    grid->addWidget(silkLabel(QStringLiteral("Relè (porta B bit 0)"), this), 4, 0);
    grid->addWidget(m_relay, 4, 1, Qt::AlignLeft);
    grid->addWidget(m_contacts, 5, 0, 1, 2);

    connect(m_temperature, &SetPoint::chosen, this, [this](double celsius) {
        this->feed().command(QStringLiteral("temp %1").arg(celsius, 0, 'f', 1));
    });
    connect(m_drift, &QDoubleSpinBox::valueChanged, this, [this](double perMinute) {
        this->feed().command(QStringLiteral("drift %1").arg(perMinute, 0, 'f', 2));
    });
    follow();
}

void ThermometerFace::refresh()
{
    const board::BoardModel &model = feed().model();
    if (const auto *card = dynamic_cast<const ThermometerCard *>(&model.card()))
        showUnlessEdited(m_drift, card->driftPerMinute());
    const std::uint8_t sensor = model.card().inputA();
    // What the sensor tells, in its half-degree steps.
    m_temperature->follow((sensor - 128) / 2.0);
    setText(m_byte, QStringLiteral("Byte della sonda: %1").arg(sensor));
    const bool activated = model.portB().driven() & 1;
    m_relay->setLight(activated ? Indicator::Light::Lit : Indicator::Light::Dark);
    m_contacts->setClosed(activated ? RelayContacts::Closed::CommonToNa : RelayContacts::Closed::CommonToNc);
}

} // namespace station::boardwindow
