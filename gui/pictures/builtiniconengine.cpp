#include "builtiniconengine.h"

#include "picturecache.h"

#include <QIcon>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace station {

namespace {

// The two densities each size is painted for.
constexpr int Ratios[] = {1, 2};

qint64 area(const QSize &size)
{
    return qint64(size.width()) * size.height();
}

} // namespace

BuiltInIconEngine::BuiltInIconEngine(const QString &name, const QList<QSize> &sizes) : m_name(name), m_sizes(sizes)
{
}

// The density nearest the one asked for (the lower on a tie); among its paintings, the smallest
// that has at least the pixels asked for, else the largest.
BuiltInIconEngine::Painting BuiltInIconEngine::bestPainting(const QSize &pixels, qreal scale) const
{
    int ratio = Ratios[0];
    for (const int candidate : Ratios) {
        if (std::abs(candidate - scale) < std::abs(ratio - scale))
            ratio = candidate;
    }
    const qint64 wanted = area(pixels);
    Painting best{m_sizes.value(0), ratio};
    for (const QSize &size : m_sizes) {
        const qint64 have = area(size * ratio);
        const qint64 chosen = area(best.size * ratio);
        const bool better = std::min(have, chosen) >= wanted ? have <= chosen : have >= chosen;
        if (better)
            best.size = size;
    }
    return best;
}

QPixmap BuiltInIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    if (m_sizes.isEmpty() || size.isEmpty())
        return {};
    const Painting best = bestPainting(size, scale);
    QPixmap pixmap = PictureCache::instance().builtIn(m_name, best.size, best.ratio);
    QSize fitted = pixmap.size();
    if (fitted.width() > size.width() || fitted.height() > size.height()) {
        fitted.scale(size, Qt::KeepAspectRatio);
        pixmap = pixmap.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (mode == QIcon::Normal && state == QIcon::Off)
        return pixmap;
    // Qt's own icon makes the disabled, active and selected looks from the normal picture.
    pixmap.setDevicePixelRatio(1);
    return QIcon(pixmap).pixmap(pixmap.size(), 1.0, mode, state);
}

QPixmap BuiltInIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QSize BuiltInIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    if (m_sizes.isEmpty() || size.isEmpty())
        return {};
    QSize actual = bestPainting(size, 1.0).size;
    if (actual.width() > size.width() || actual.height() > size.height())
        actual.scale(size, Qt::KeepAspectRatio);
    return actual;
}

void BuiltInIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state, ratio));
}

QList<QSize> BuiltInIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    QList<QSize> sizes;
    if (mode != QIcon::Normal || state != QIcon::Off)
        return sizes;
    for (const QSize &size : m_sizes) {
        for (const int ratio : Ratios)
            sizes << size * ratio;
    }
    return sizes;
}

QString BuiltInIconEngine::key() const
{
    return QStringLiteral("station::BuiltInIconEngine");
}

QIconEngine *BuiltInIconEngine::clone() const
{
    return new BuiltInIconEngine(*this);
}

} // namespace station
