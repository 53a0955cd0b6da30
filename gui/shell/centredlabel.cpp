#include "centredlabel.h"

namespace station {

CentredLabel::CentredLabel(const QString &text, const QRect &place, QWidget *parent)
    : QLabel(text, parent), m_doubleCentre(2 * place.x() + place.width())
{
    setAlignment(Qt::AlignCenter);
    setGeometry(place);
}

void CentredLabel::setCentredText(const QString &text)
{
    if (text == this->text())
        return;
    setText(text);
    fitToText();
}

void CentredLabel::fitToText()
{
    const QSize size = sizeHint();
    // An odd difference puts the extra pixel on the right, the same way every time.
    setGeometry((m_doubleCentre - size.width()) / 2, y(), size.width(), size.height());
}

} // namespace station
