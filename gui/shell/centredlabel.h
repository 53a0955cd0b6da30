#pragma once

#include <QLabel>

namespace station {

// A label that sizes itself to its text about a fixed horizontal centre: the centre of the place
// it was given, whatever texts it showed before.
class CentredLabel : public QLabel
{
    Q_OBJECT

public:
    CentredLabel(const QString &text, const QRect &place, QWidget *parent);

    // Shows text at the size it needs; nothing moves or repaints when the text stays the same.
    void setCentredText(const QString &text);
    // Takes the size of the text (after a change of font, say), about the same centre.
    void fitToText();

private:
    // Twice the centre's x in the parent's pixels: a whole number for every place.
    int m_doubleCentre;
};

} // namespace station
