#include "cardface.h"

#include "boardfeed.h"
#include "digitalioface.h"
#include "lampface.h"
#include "powersupplyface.h"
#include "thermometerface.h"
#include "voltmeterface.h"

#include "artwork.h"
#include "artworkcanvas.h"
#include "cardregistry.h"

#include <QLabel>
#include <QPainter>

namespace station::boardwindow {

CardFace::CardFace(board::BoardFeed &feed, QWidget *parent) : QWidget(parent), m_feed(feed)
{
}

void CardFace::follow()
{
    connect(&m_feed, &board::BoardFeed::changed, this, &CardFace::refresh);
    refresh();
}

QLabel *CardFace::silkLabel(const QString &text, QWidget *parent, int pixelSize)
{
    auto *label = new QLabel(text, parent);
    label->setFont(artwork::artFont(pixelSize, QFont::Bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, artwork::colours::silk);
    label->setPalette(palette);
    return label;
}

QLabel *CardFace::cardPicture(const QString &key, QWidget *parent)
{
    auto *label = new QLabel(parent);
    const QSize size = artwork::naturalSize(key);
    label->setPixmap(QPixmap::fromImage(artwork::paint(key, size.scaled(220, 200, Qt::KeepAspectRatio))));
    label->setAccessibleName(QStringLiteral("Disegno della scheda"));
    return label;
}

void CardFace::setText(QLabel *label, const QString &text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    // A value under a name of its own ("Numero decimale") is read out as its description: the
    // name hides the text from assistive technology.
    if (!label->accessibleName().isEmpty())
        label->setAccessibleDescription(text);
}

void CardFace::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), artwork::colours::board);
    painter.setPen(QPen(artwork::colours::boardEdge, 4));
    painter.drawRect(rect().adjusted(2, 2, -2, -2));
}

CardFace *makeCardFace(board::BoardFeed &feed, QWidget *parent)
{
    const CardEntry *card = cardNamed(feed.model().card().name());
    switch (card ? card->program : Program::RT2049) {
    case Program::RT2041:
        return new DigitalIoFace(feed, parent);
    case Program::RT2043:
        return new LampFace(feed, parent);
    case Program::RT2045:
        return new ThermometerFace(feed, parent);
    case Program::RT2047:
        return new VoltmeterFace(feed, parent);
    case Program::RT2049:
        break;
    }
    return new PowerSupplyFace(feed, parent);
}

} // namespace station::boardwindow
