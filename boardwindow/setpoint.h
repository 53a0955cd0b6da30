#pragma once

#include <QObject>
#include <QString>

class QDoubleSpinBox;
class QSlider;
class QWidget;

namespace station::boardwindow {

// How the slider's steps map to values: evenly, or by decades for a value that spans several.
enum class SliderScale { Linear, Logarithmic };

// How a set-point is entered: the spin box's range and format, and the slider's steps.
struct SetPointScale {
    double lowest = 0.0;
    double highest = 0.0;
    double step = 1.0;
    int decimals = 1;
    QString suffix;
    SliderScale sliderScale = SliderScale::Linear;
    // Steps per unit (linear) or per decade (logarithmic).
    int sliderSteps = 1;
    // The slider may cover less than the spin box; a logarithmic one starts above zero.
    double sliderLowest = 0.0;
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
    double sliderValue(int steps) const;

    SetPointScale m_scale;
    QDoubleSpinBox *m_spinBox;
    QSlider *m_slider;
};

// Shows the card's value in a spin box unless the user is typing in it: with the focus alone
// it follows, so that a box clicked once does not stop following the card.
void showUnlessEdited(QDoubleSpinBox *box, double value);

} // namespace station::boardwindow
