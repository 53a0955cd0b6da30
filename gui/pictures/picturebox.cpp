#include "picturebox.h"

#include "artwork.h"
#include "builtiniconengine.h"
#include "picturecache.h"
#include "picturefolder.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QSet>

#include <cstdio>

namespace station {

namespace {

// A plain picture is a graphic for screen readers; a clickable one keeps the button's interface.
QAccessibleInterface *pictureAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String("station::PictureBox"))
        return nullptr;
    auto *picture = static_cast<PictureBox *>(object);
    if (picture->role() == PictureBox::Role::Clickable)
        return nullptr;
    return new QAccessibleWidget(picture, QAccessible::Graphic);
}

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(pictureAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

PictureBox::PictureBox(Role role, QWidget *parent) : QAbstractButton(parent), m_role(role)
{
    installAccessibleFactory();
    // Not a place for the keyboard focus, or Return would press the picture instead of the default button.
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::setPicture(const QString &name, const QPixmap &pixmap)
{
    if (name == m_pictureFile && pixmap.cacheKey() == m_pixmap.cacheKey())
        return; // the same decoded picture again: nothing to repaint
    m_pictureFile = name;
    m_pixmap = pixmap;
    update();
}

void PictureBox::setBuiltIn(const QString &name)
{
    setPicture(name, PictureCache::instance().builtIn(name, size(), devicePixelRatioF()));
}

QSize PictureBox::sizeHint() const
{
    return m_pixmap.isNull() ? QSize(16, 16) : m_pixmap.deviceIndependentSize().toSize();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_pixmap);
}

void showPicture(PictureBox *control, const QString &fileName)
{
    static QSet<QString> warned;
    PictureCache &cache = PictureCache::instance();
    const QString path = cache.fileFor(pictureFolder(), fileName, control->devicePixelRatioF());
    // The file made at twice the size shows at twice the density.
    const qreal ratio = path == picturePath(fileName) ? 1 : 2;
    QString error;
    QPixmap pixmap = cache.picture(path, ratio, PicturePlace{control->size(), control->devicePixelRatioF()}, &error);
    if (pixmap.isNull()) {
        if (!warned.contains(path)) {
            warned.insert(path);
            std::fprintf(stderr, "station: picture %s: %s; showing the built-in picture\n",
                         qPrintable(path), qPrintable(error));
        }
        pixmap = QPixmap::fromImage(artwork::paint(fileName, control->size(), control->devicePixelRatioF()));
    }
    control->setPicture(fileName, pixmap);
}

QIcon builtInIcon(const QString &name, const QList<QSize> &sizes)
{
    return QIcon(new BuiltInIconEngine(name, sizes));
}

} // namespace station
