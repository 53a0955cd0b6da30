#pragma once

#include <QString>

class QLineEdit;

namespace station {

// Writes a text box as setText does, but leaves a box alone that already shows exactly that:
// setText repaints and notifies accessibility even when nothing changes.
void showText(QLineEdit *box, const QString &text);

// The same, with the start of the text in view: a narrow box shows a long number from its first digits.
void showTextFromStart(QLineEdit *box, const QString &text);

} // namespace station
