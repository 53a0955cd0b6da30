#pragma once

#include "dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace station::test {

// One box as it was shown.
struct ShownBox
{
    enum class Kind { Message, Input };
    Kind kind;
    QString prompt;
    MessageStyle style = MessageStyle::Ok;
    QString title;
    QString helpFile;
    int helpContext = 0;
    QString defaultText;
};

// Thrown when a box is shown that the test did not answer.
struct UnansweredBox
{
    QString prompt;
};

// Answers the boxes from a script, in order, and records every box shown.
class ScriptedDialogs final : public Dialogs
{
public:
    void answerMessage(Answer answer) { m_messageAnswers << answer; }
    void answerInput(const QString &text) { m_inputAnswers << text; }
    // Runs while the next message box is open, before it is answered (a click inside its loop).
    void whileNextMessageOpen(std::function<void()> action) { m_whileOpen = std::move(action); }
    // Boxes of style 0 or 64 with one OK button are answered OK when nothing else is scripted.
    const QList<ShownBox> &shown() const { return m_shown; }
    QStringList prompts() const;
    bool allAnswered() const { return m_messageAnswers.isEmpty() && m_inputAnswers.isEmpty(); }
    void clear() { m_shown.clear(); }

    Answer messageBox(const QString &prompt, MessageStyle style, const QString &title, const QString &helpFile,
                      int helpContext) override;
    QString askInput(const QString &prompt, const QString &title, const QString &defaultText) override;

private:
    QList<Answer> m_messageAnswers;
    QStringList m_inputAnswers;
    QList<ShownBox> m_shown;
    std::function<void()> m_whileOpen;
};

} // namespace station::test
