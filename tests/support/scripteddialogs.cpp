/*
 * Records each box before looking for its answer, so that a box which ends in UnansweredBox still
 * appears in shown() and prompts().
 */
#include "scripteddialogs.h"

namespace station::test {

QStringList ScriptedDialogs::prompts() const
{
    QStringList all;
    for (const ShownBox &box : m_shown)
        all << box.prompt;
    return all;
}

Answer ScriptedDialogs::messageBox(const QString &prompt, MessageStyle style, const QString &title,
                                   const QString &helpFile, int helpContext)
{
    m_shown << ShownBox{ShownBox::Kind::Message, prompt, style, title, helpFile, helpContext, {}};
    if (m_whileOpen) {
        // Cleared before the call, so that a message box opened by the action does not run it
        // again. That inner box also takes its answer from the script before the outer one does.
        const std::function<void()> action = std::move(m_whileOpen);
        m_whileOpen = nullptr;
        action();
    }
    if (!m_messageAnswers.isEmpty())
        return m_messageAnswers.takeFirst();
    if (style == MessageStyle::Ok || style == MessageStyle::Information)
        return Answer::Ok;
    throw UnansweredBox{prompt};
}

QString ScriptedDialogs::askInput(const QString &prompt, const QString &title, const QString &defaultText)
{
    m_shown << ShownBox{ShownBox::Kind::Input, prompt, MessageStyle::Ok, title, {}, 0, defaultText};
    if (m_inputAnswers.isEmpty())
        throw UnansweredBox{prompt};
    return m_inputAnswers.takeFirst();
}

} // namespace station::test
