#include "setpoint.h"

#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace station::boardwindow {

namespace {
// A slider position's value in three significant digits, as one would set it by hand.
double significant(double value)
{
    if (value <= 0.0)
        return value;
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - 2);
    return std::round(value / unit) * unit;
}
} // namespace

SetPoint::SetPoint(const QString &name, const SetPointScale &scale, QWidget *parent)
    : QObject(parent), m_scale(scale), m_spinBox(new QDoubleSpinBox(parent)), m_slider(new QSlider(Qt::Horizontal, parent))
{
    m_spinBox->setRange(scale.lowest, scale.highest);
    m_spinBox->setSingleStep(scale.step);
    m_spinBox->setDecimals(scale.decimals);
    m_spinBox->setSuffix(scale.suffix);
    m_spinBox->setAccessibleName(name);
    m_spinBox->setKeyboardTracking(false);
    m_slider->setRange(sliderSteps(scale.sliderLowest), sliderSteps(scale.sliderHighest));
    m_slider->setAccessibleName(name + QStringLiteral(", cursore"));
    m_slider->setMinimumWidth(220);

    connect(m_spinBox, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (m_slider->value() != sliderSteps(value)) {
            const QSignalBlocker blocker(m_slider);
            m_slider->setValue(sliderSteps(value));
        }
        emit chosen(value);
    });
    // The slider stays where the user put it, even where the spin box rounds its value to a
    // neighbouring step.
    connect(m_slider, &QSlider::valueChanged, this, [this](int steps) {
        {
            const QSignalBlocker blocker(m_spinBox);
            m_spinBox->setValue(sliderValue(steps));
        }
        emit chosen(m_spinBox->value());
    });
}

void SetPoint::follow(double value)
{
    showUnlessEdited(m_spinBox, value);
    if (m_slider->value() != sliderSteps(value) && !m_slider->isSliderDown()) {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(sliderSteps(value));
    }
}

int SetPoint::sliderSteps(double value) const
{
    if (m_scale.sliderScale == SliderScale::Linear)
        return static_cast<int>(std::lround(value * m_scale.sliderSteps));
    if (value <= m_scale.sliderLowest)
        return 0;
    return static_cast<int>(std::lround(std::log10(value / m_scale.sliderLowest) * m_scale.sliderSteps));
}

double SetPoint::sliderValue(int steps) const
{
    if (m_scale.sliderScale == SliderScale::Linear)
        return static_cast<double>(steps) / m_scale.sliderSteps;
    return significant(m_scale.sliderLowest * std::pow(10.0, static_cast<double>(steps) / m_scale.sliderSteps));
}

void showUnlessEdited(QDoubleSpinBox *box, double value)
{
    const bool edited = box->cleanText() != box->textFromValue(box->value());
    if (box->value() != value && !edited) {
        const QSignalBlocker blocker(box);
        box->setValue(value);
    }
}

} // namespace station::boardwindow
