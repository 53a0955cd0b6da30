#include "qtdialogs.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>

#include <memory>

namespace station {

namespace {

struct StyleLook
{
    QMessageBox::Icon icon;
    QList<QPair<QMessageBox::StandardButton, Answer>> buttons;
};

StyleLook lookOf(MessageStyle style)
{
    using Box = QMessageBox;
    switch (style) {
    case MessageStyle::Ok: break;
    case MessageStyle::OkCancel: return {Box::NoIcon, {{Box::Ok, Answer::Ok}, {Box::Cancel, Answer::Cancel}}};
    case MessageStyle::AbortRetryIgnore:
        return {Box::NoIcon, {{Box::Abort, Answer::Abort}, {Box::Retry, Answer::Retry}, {Box::Ignore, Answer::Ignore}}};
    case MessageStyle::YesNoCancel:
        return {Box::NoIcon, {{Box::Yes, Answer::Yes}, {Box::No, Answer::No}, {Box::Cancel, Answer::Cancel}}};
    case MessageStyle::RetryCancel: return {Box::NoIcon, {{Box::Retry, Answer::Retry}, {Box::Cancel, Answer::Cancel}}};
    case MessageStyle::YesNoStop: return {Box::Critical, {{Box::Yes, Answer::Yes}, {Box::No, Answer::No}}};
    case MessageStyle::Information: return {Box::Information, {{Box::Ok, Answer::Ok}}};
    }
    return {Box::NoIcon, {{Box::Ok, Answer::Ok}}};
}

// A box whose buttons have no cancelling answer (Abort, Retry, Ignore) must be answered by a
// button: Escape and the frame's close do nothing, rather than picking Abort.
class AnswerRequiredBox final : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            return;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

bool hasCancellingAnswer(const StyleLook &look)
{
    for (const auto &[button, answer] : look.buttons) {
        if (answer == Answer::Cancel || answer == Answer::No || look.buttons.size() == 1)
            return true;
    }
    return false;
}

// A title bar (the window manager's, or on Wayland Qt's own) centres the title over the whole
// width and lays its buttons over the right end: a narrow box keeps beside them, on both sides
// of its title, room for about six lines' height each, so that the title shows whole.
constexpr int TitleSideRoomInLines = 6;

// Both boxes size themselves from their layout, whatever minimum width they are given: the room
// is an empty item across the layout.
void makeRoomForTitle(QDialog &box)
{
    QFont font = box.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // An input box builds its layout when first asked for its size.
    box.minimumSizeHint();
    QLayout *layout = box.layout();
    const QMargins margins = layout->contentsMargins();
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 2 * TitleSideRoomInLines * metrics.height()
        - margins.left() - margins.right();
    auto *room = new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    if (auto *grid = qobject_cast<QGridLayout *>(layout))
        grid->addItem(room, grid->rowCount(), 0, 1, grid->columnCount());
    else
        layout->addItem(room);
}

} // namespace

QString displayedPrompt(const QString &prompt)
{
    QString shown = prompt;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(LineBreak, QLatin1Char('\n'));
    return shown;
}

Answer QtDialogs::messageBox(const QString &prompt, MessageStyle style, const QString &title, const QString &, int)
{
    // The help file of the port questions does not exist on current systems: no help button.
    const StyleLook look = lookOf(style);
    std::unique_ptr<QMessageBox> shown = hasCancellingAnswer(look)
        ? std::make_unique<QMessageBox>(look.icon, title, displayedPrompt(prompt), QMessageBox::NoButton, m_parent)
        : std::make_unique<AnswerRequiredBox>(look.icon, title, displayedPrompt(prompt), QMessageBox::NoButton, m_parent);
    QMessageBox &box = *shown;
    box.setTextFormat(Qt::PlainText);
    for (const auto &[button, answer] : look.buttons)
        box.addButton(button);
    box.setDefaultButton(look.buttons.first().first);
    makeRoomForTitle(box);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto &[button, answer] : look.buttons) {
        if (button == clicked)
            return answer;
    }
    // Closed by Escape or the frame: the answer of the box's cancelling button.
    for (const auto &[button, answer] : look.buttons) {
        if (button == QMessageBox::Cancel || button == QMessageBox::No)
            return answer;
    }
    return look.buttons.size() == 1 ? look.buttons.first().second : Answer::Cancel;
}

QString QtDialogs::askInput(const QString &prompt, const QString &title, const QString &defaultText)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(displayedPrompt(prompt));
    dialog.setTextValue(defaultText);
    dialog.setInputMode(QInputDialog::TextInput);
    makeRoomForTitle(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

} // namespace station
