#pragma once

#include <QIconEngine>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace station {

// A built-in picture as an icon that paints each of its sizes, for one or two device pixels a
// dot, only when Qt first asks for it (the picture cache keeps what it painted). It answers as an icon holding
// all of those paintings would: the same sizes, the same choice of painting, scaled down and
// shown disabled or selected in the same way.
class BuiltInIconEngine : public QIconEngine
{
public:
    BuiltInIconEngine(const QString &name, const QList<QSize> &sizes);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;

private:
    struct Painting
    {
        QSize size;
        int ratio;
    };
    Painting bestPainting(const QSize &pixels, qreal scale) const;

    QString m_name;
    QList<QSize> m_sizes;
};

} // namespace station
