#pragma once

#include "picturebox.h"
#include "stationshell.h"

#include <QMainWindow>
#include <QPoint>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QStatusBar;

namespace station {

class CentredLabel;

enum class Align { Left, Centre };
enum class Frame { Plain, Bordered };

// The window of one program: menu bar, logo, credits picture, and helpers that place the
// program's controls at their positions in twips. Control names go into objectName.
class PanelView : public QMainWindow
{
    Q_OBJECT

public:
    PanelView(Program program, Seams seams, QWidget *parent = nullptr);

    StationShell &shell() { return m_shell; }
    // The inner area: every control lies on it.
    QWidget *surface() const { return m_surface; }

protected:
    // The Setup item of the menu bar (the panel's own in a program whose Setup starts a measurement).
    QAction *setupItem() const { return m_setupItem; }
    // The Load of the window: empties the text boxes of the program's profile.
    void load();

    QLineEdit *addTextBox(const QString &name, const QRect &twips, Align align = Align::Left);
    QLabel *addLabel(const QString &name, const QString &caption, const QRect &twips,
                     Align align = Align::Left, Frame frame = Frame::Plain);
    // A label that keeps its horizontal centre as its text changes.
    CentredLabel *addCentredLabel(const QString &name, const QString &caption, const QRect &twips);
    QPushButton *addButton(const QString &name, const QString &caption, const QRect &twips);
    QScrollBar *addScrollBar(const QString &name, const QRect &twips, int minimum, int maximum, int start);
    // A picture that only shows; accessibleName says what it shows, if anything worth telling.
    PictureBox *addPicture(const QString &name, const QRect &twips, const QString &builtIn,
                           const QString &accessibleName = QString());
    // A picture that acts when clicked, kept out of the Tab chain; accessibleName says what it does.
    PictureBox *addClickablePicture(const QString &name, const QRect &twips, const QString &builtIn,
                                    const QString &accessibleName);
    // A filled rectangle that lies under the controls placed on it. Its border, borderWidth
    // pixels wide, is drawn centred on the rectangle's edge.
    QWidget *addFilledShape(const QString &name, const QRect &twips, const QColor &fill, const QColor &border,
                            int borderWidth);
    // A menu bar item after the shell's own three.
    QAction *addMenuItem(const QString &name, const QString &caption);
    // Runs handler (guarded by runHandler) on every click of a button, picture or menu item.
    void onClick(QObject *sender, std::function<void()> handler);
    // Runs handler when the scroll bar's value has changed (arrows, page areas, thumb let go).
    void onChange(QScrollBar *scrollBar, std::function<void()> handler);

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    // The status line under the surface, there only while it has something to say.
    void showStatus(const QString &text);
    PictureBox *addPictureBox(PictureBox::Role role, const QString &name, const QRect &twips, const QString &builtIn,
                              const QString &accessibleName);
    void placeWindow();

    StationShell m_shell;
    QWidget *m_surface = nullptr;
    QAction *m_setupItem = nullptr;
    QStatusBar *m_statusLine = nullptr;
    // The drag of a window without border: pressed, then moved by the window system or by us.
    enum class Drag { Idle, Pressed, BySystem, ByMoves };
    QPoint m_dragOffset;
    Drag m_drag = Drag::Idle;
};

// Colours and fonts of the controls.
void setTextColour(QWidget *widget, const QColor &colour);
void setBackgroundColour(QWidget *widget, const QColor &colour);
enum class FontWeight { Normal, Bold };
enum class FontSlant { Upright, Italic };
// Arial and MS Sans Serif are drawn with a metric-compatible sans serif.
QFont panelFont(qreal pointSize, FontWeight weight = FontWeight::Normal, FontSlant slant = FontSlant::Upright);

} // namespace station
