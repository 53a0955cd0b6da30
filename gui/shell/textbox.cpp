#include "textbox.h"

#include <QLineEdit>

namespace station {

namespace {

// Whether setText followed by moving the cursor to cursorAfter would leave the box as it is.
bool alreadyShown(const QLineEdit *box, const QString &text, qsizetype cursorAfter)
{
    return box->cursorPosition() == cursorAfter && !box->hasSelectedText() && box->text() == text;
}

} // namespace

void showText(QLineEdit *box, const QString &text)
{
    if (!alreadyShown(box, text, text.size()))
        box->setText(text);
}

void showTextFromStart(QLineEdit *box, const QString &text)
{
    if (alreadyShown(box, text, 0))
        return;
    box->setText(text);
    box->setCursorPosition(0);
}

} // namespace station
