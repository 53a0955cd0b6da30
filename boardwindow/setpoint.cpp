#include "setpoint.h"

#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace station::boardwindow {

SetPoint::SetPoint(const QString &name, const SetPointScale &scale, QWidget *parent)
    : QObject(parent), m_stepsPerUnit(scale.sliderStepsPerUnit), m_spinBox(new QDoubleSpinBox(parent)),
      m_slider(new QSlider(Qt::Horizontal, parent))
{
    m_spinBox->setRange(scale.lowest, scale.highest);
    m_spinBox->setSingleStep(scale.step);
    m_spinBox->setDecimals(scale.decimals);
    m_spinBox->setSuffix(scale.suffix);
    m_spinBox->setAccessibleName(name);
    m_spinBox->setKeyboardTracking(false);
    m_slider->setRange(sliderSteps(scale.lowest), sliderSteps(scale.sliderHighest));
    m_slider->setAccessibleName(name + QStringLiteral(", cursore"));
    m_slider->setMinimumWidth(220);

    connect(m_spinBox, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (m_slider->value() != sliderSteps(value)) {
            const QSignalBlocker blocker(m_slider);
            m_slider->setValue(sliderSteps(value));
        }
        emit chosen(value);
    });
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int steps) { m_spinBox->setValue(static_cast<double>(steps) / m_stepsPerUnit); });
}

void SetPoint::follow(double value)
{
    if (m_spinBox->value() != value && !m_spinBox->hasFocus()) {
        const QSignalBlocker blocker(m_spinBox);
        m_spinBox->setValue(value);
    }
    if (m_slider->value() != sliderSteps(value) && !m_slider->isSliderDown()) {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(sliderSteps(value));
    }
}

int SetPoint::sliderSteps(double value) const
{
    return static_cast<int>(std::lround(value * m_stepsPerUnit));
}

} // namespace station::boardwindow
