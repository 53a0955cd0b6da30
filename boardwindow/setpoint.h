#pragma once

#include <QObject>
#include <QString>

class QDoubleSpinBox;
class QSlider;
class QWidget;

namespace station::boardwindow {

// How a set-point is entered: the spin box's range and format, and the slider's steps.
struct SetPointScale {
    double lowest = 0.0;
    double highest = 0.0;
    double step = 1.0;
    int decimals = 1;
    QString suffix;
    int sliderStepsPerUnit = 1;
    // The slider may stop short of the spin box's highest value.
    double sliderHighest = 0.0;
};

// A value the user sets on the card (temperature, voltage): a spin box and a slider that move
// together and tell the chosen value, and follow the card while the user is not changing them.
class SetPoint final : public QObject
{
    Q_OBJECT

public:
    // The spin box carries the accessible name; the slider the same name as a cursor.
    SetPoint(const QString &name, const SetPointScale &scale, QWidget *parent);

    QDoubleSpinBox *spinBox() const { return m_spinBox; }
    QSlider *slider() const { return m_slider; }
    // Shows the card's value in each control the user is not holding.
    void follow(double value);

signals:
    void chosen(double value);

private:
    int sliderSteps(double value) const;

    int m_stepsPerUnit;
    QDoubleSpinBox *m_spinBox;
    QSlider *m_slider;
};

} // namespace station::boardwindow
