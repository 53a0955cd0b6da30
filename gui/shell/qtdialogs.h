#pragma once

#include "dialogs.h"

class QWidget;

namespace station {

class QtDialogs final : public Dialogs
{
public:
    void setParentWindow(QWidget *window) { m_parent = window; }
    Answer messageBox(const QString &prompt, MessageStyle style, const QString &title,
                      const QString &helpFile, int helpContext) override;
    QString askInput(const QString &prompt, const QString &title, const QString &defaultText) override;

private:
    QWidget *m_parent = nullptr;
};

// The displayed form of a prompt: LineBreak becomes a new line.
QString displayedPrompt(const QString &prompt);

} // namespace station
