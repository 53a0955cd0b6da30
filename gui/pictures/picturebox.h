#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QList>
#include <QPixmap>

namespace station {

// A picture control. A clickable one is a button for the keyboard and for screen readers;
// a plain one is a graphic.
class PictureBox : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QString pictureFile READ pictureFile)

public:
    enum class Role { Decoration, Clickable };
    PictureBox(Role role, QWidget *parent);

    Role role() const { return m_role; }
    // The file shown (a folder file name), or the built-in picture's name.
    QString pictureFile() const { return m_pictureFile; }
    void setPicture(const QString &name, const QPixmap &pixmap);
    void setBuiltIn(const QString &name);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Role m_role;
    QString m_pictureFile;
    QPixmap m_pixmap;
};

// Loads PictureFolder + fileName into the control; a missing or broken file shows the
// artwork's own picture for it, with one warning on standard error.
void showPicture(PictureBox *control, const QString &fileName);

// A built-in picture as an icon of the given sizes, each painted for screens of one and of two
// device pixels a dot when it is first asked for.
QIcon builtInIcon(const QString &name, const QList<QSize> &sizes);

} // namespace station
