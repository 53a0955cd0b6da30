#include "panelview.h"

#include "artwork.h"
#include "picturebox.h"
#include "centredlabel.h"
#include "twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QWindow>

namespace station {

namespace {
constexpr QSize LogoTwips(2550, 495);
constexpr QSize CreditsTwips(1380, 1605);

Qt::Alignment qtAlignment(Align align)
{
    return align == Align::Centre ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
}

void place(QWidget *widget, const QRect &twips)
{
    widget->setGeometry(twipsRect(twips));
}
} // namespace

QFont panelFont(qreal pointSize, FontWeight weight, FontSlant slant)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(pointSize);
    font.setBold(weight == FontWeight::Bold);
    font.setItalic(slant == FontSlant::Italic);
    return font;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

void setBackgroundColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

PanelView::PanelView(Program program, Seams seams, QWidget *parent)
    : QMainWindow(parent), m_shell(programProfile(program), seams)
{
    const ProgramProfile &profile = m_shell.profile();
    setObjectName(profile.name);
    setWindowTitle(profile.caption);
    // The program's menu icon.
    setWindowIcon(builtInIcon(QStringLiteral("icon-") + profile.name.toLower(), {QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
    setFont(panelFont(8));
    if (profile.border == Border::None)
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    m_surface = new QWidget(this);
    m_surface->setObjectName(QStringLiteral("surface"));
    m_surface->setFixedSize(twipsToPixels(profile.innerArea.width()), twipsToPixels(profile.innerArea.height()));
    if (profile.background.isValid())
        setBackgroundColour(m_surface, profile.background);
    else
        m_surface->setAutoFillBackground(true);
    if (profile.border == Border::None)
        m_surface->installEventFilter(this);
    setCentralWidget(m_surface);

    buildMenu();
    addPicture(QStringLiteral("Image1"), QRect(profile.image1, LogoTwips), QStringLiteral("logo"), QStringLiteral("Logo"));
    PictureBox *credits = addClickablePicture(QStringLiteral("Image4"), QRect(profile.image4, CreditsTwips),
                                              QStringLiteral("credits"), QStringLiteral("Informazioni"));
    if (!profile.image4ToolTip.isEmpty())
        credits->setToolTip(profile.image4ToolTip);
    onClick(credits, [this] { m_shell.clickCredits(); });
    m_shell.setStatusLine([this](const QString &text) { showStatus(text); });
    placeWindow();
}

void PanelView::showStatus(const QString &text)
{
    if (!m_statusLine) {
        if (text.isEmpty())
            return;
        m_statusLine = statusBar();
        m_statusLine->setObjectName(QStringLiteral("statusLine"));
        m_statusLine->setSizeGripEnabled(false);
    }
    m_statusLine->showMessage(text);
    m_statusLine->setVisible(!text.isEmpty());
    // The window grows by the line while it shows and gives the room back after.
    adjustSize();
}

void PanelView::buildMenu()
{
    const ProgramProfile &profile = m_shell.profile();
    m_setupItem = addMenuItem(profile.setupItem, QStringLiteral("Setup"));
    if (profile.setupKind != SetupKind::StartsMeasurement)
        onClick(m_setupItem, [this] { m_shell.clickSetup(); });
    onClick(addMenuItem(profile.exitItem, QStringLiteral("Esci")), [this] { m_shell.clickEsci(); });
    onClick(addMenuItem(QStringLiteral("aiuto"), QStringLiteral("Help")), [this] { m_shell.clickHelp(); });
}

void PanelView::placeWindow()
{
    const QRect inner = m_shell.profile().innerArea;
    adjustSize();
    move(twipsToPixels(inner.left()), std::max(0, twipsToPixels(inner.top()) - menuBar()->sizeHint().height()));
}

void PanelView::load()
{
    for (const QString &name : m_shell.profile().clearedAtLoad) {
        if (auto *box = m_surface->findChild<QLineEdit *>(name))
            box->clear();
    }
}

QLineEdit *PanelView::addTextBox(const QString &name, const QRect &twips, Align align)
{
    auto *box = new QLineEdit(name, m_surface);
    box->setObjectName(name);
    box->setAlignment(qtAlignment(align));
    place(box, twips);
    return box;
}

QLabel *PanelView::addLabel(const QString &name, const QString &caption, const QRect &twips, Align align,
                            Frame frame)
{
    auto *label = new QLabel(caption, m_surface);
    label->setObjectName(name);
    label->setAlignment(qtAlignment(align));
    if (frame == Frame::Bordered)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    place(label, twips);
    return label;
}

CentredLabel *PanelView::addCentredLabel(const QString &name, const QString &caption, const QRect &twips)
{
    auto *label = new CentredLabel(caption, twipsRect(twips), m_surface);
    label->setObjectName(name);
    return label;
}

QPushButton *PanelView::addButton(const QString &name, const QString &caption, const QRect &twips)
{
    auto *button = new QPushButton(caption, m_surface);
    button->setObjectName(name);
    place(button, twips);
    return button;
}

QScrollBar *PanelView::addScrollBar(const QString &name, const QRect &twips, int minimum, int maximum, int start)
{
    auto *bar = new QScrollBar(Qt::Horizontal, m_surface);
    bar->setObjectName(name);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    bar->setValue(start);
    // The Change runs when a dragged thumb is let go, not while it moves.
    bar->setTracking(false);
    // Reachable from the keyboard: the arrow keys move it.
    bar->setFocusPolicy(Qt::StrongFocus);
    place(bar, twips);
    return bar;
}

PictureBox *PanelView::addPicture(const QString &name, const QRect &twips, const QString &builtIn,
                                  const QString &accessibleName)
{
    return addPictureBox(PictureBox::Role::Decoration, name, twips, builtIn, accessibleName);
}

PictureBox *PanelView::addClickablePicture(const QString &name, const QRect &twips, const QString &builtIn,
                                           const QString &accessibleName)
{
    return addPictureBox(PictureBox::Role::Clickable, name, twips, builtIn, accessibleName);
}

PictureBox *PanelView::addPictureBox(PictureBox::Role role, const QString &name, const QRect &twips,
                                     const QString &builtIn, const QString &accessibleName)
{
    auto *picture = new PictureBox(role, m_surface);
    picture->setObjectName(name);
    picture->setAccessibleName(accessibleName);
    place(picture, twips);
    picture->setBuiltIn(builtIn);
    return picture;
}

QWidget *PanelView::addFilledShape(const QString &name, const QRect &twips, const QColor &fill, const QColor &border,
                                   int borderWidth)
{
    auto *shape = new QFrame(m_surface);
    shape->setObjectName(name);
    place(shape, twips);
    const int half = borderWidth / 2;
    shape->setGeometry(shape->geometry().adjusted(-half, -half, half, half));
    shape->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: %3px solid %4; }")
                             .arg(name, fill.name())
                             .arg(borderWidth)
                             .arg(border.name()));
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    return shape;
}

QAction *PanelView::addMenuItem(const QString &name, const QString &caption)
{
    QAction *item = menuBar()->addAction(caption);
    item->setObjectName(name);
    return item;
}

void PanelView::onClick(QObject *sender, std::function<void()> handler)
{
    auto guarded = [handler = std::move(handler)] { runHandler(handler); };
    if (auto *item = qobject_cast<QAction *>(sender)) {
        connect(item, &QAction::triggered, this, [this, guarded] {
            // Chosen from the keyboard, the bar leaves its navigation only when this returns: a
            // measuring loop or a box run from here would keep it there, and the next Alt would
            // only end it. So the item runs once the bar is done.
            if (menuBar()->hasFocus())
                QMetaObject::invokeMethod(this, guarded, Qt::QueuedConnection);
            else
                guarded();
        });
    }
    else if (auto *button = qobject_cast<QAbstractButton *>(sender))
        connect(button, &QAbstractButton::clicked, this, guarded);
}

void PanelView::onChange(QScrollBar *scrollBar, std::function<void()> handler)
{
    connect(scrollBar, &QScrollBar::valueChanged, this, [handler = std::move(handler)] { runHandler(handler); });
}

void PanelView::closeEvent(QCloseEvent *event)
{
    // Closing by the frame or the system menu does what Esci does.
    event->ignore();
    runHandler([this] { m_shell.clickEsci(); });
}

bool PanelView::eventFilter(QObject *watched, QEvent *event)
{
    // A window without border is moved by dragging its background.
    if (watched != m_surface)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_drag = Drag::Pressed;
            m_dragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_drag != Drag::Idle && m_drag != Drag::BySystem) {
            move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_dragOffset);
            // The window system moves the window from here where it can (and on Wayland only it
            // can), with the pointer where it is on the window; elsewhere it follows our moves.
            if (m_drag == Drag::Pressed)
                m_drag = windowHandle()->startSystemMove() ? Drag::BySystem : Drag::ByMoves;
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        m_drag = Drag::Idle;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace station
