#pragma once

#include <QWidget>

class QLabel;

namespace station::board {
class BoardFeed;
}

namespace station::boardwindow {

// The face of a card: the card's lights and inputs on its green board, kept up to date with
// the board model whenever the feed says something changed.
class CardFace : public QWidget
{
    Q_OBJECT

public:
    explicit CardFace(board::BoardFeed &feed, QWidget *parent = nullptr);

protected:
    // Brings every element in line with the model; elements that did not change are left alone.
    virtual void refresh() = 0;
    // Connects the feed to refresh(); called by each face once its elements exist.
    void follow();
    board::BoardFeed &feed() const { return m_feed; }
    // A text in the card's print colour.
    static QLabel *silkLabel(const QString &text, QWidget *parent, int pixelSize = 13);
    // The card's drawing as the programs show it, small, or null for a card without one.
    static QLabel *cardPicture(const QString &key, QWidget *parent);
    // Sets a label's text only when it changed.
    static void setText(QLabel *label, const QString &text);

    void paintEvent(QPaintEvent *event) override;

private:
    board::BoardFeed &m_feed;
};

// The face for the board's card, chosen by the card's name.
CardFace *makeCardFace(board::BoardFeed &feed, QWidget *parent);

} // namespace station::boardwindow
