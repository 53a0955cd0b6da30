#include "scripteddialogs.h"

namespace station::test {

QStringList ScriptedDialogs::prompts() const
{
    QStringList all;
    for (const ShownBox &box : m_shown)
        all << box.prompt;
    return all;
}

int ScriptedDialogs::messageBox(const QString &prompt, int style, const QString &title, const QString &helpFile,
                                int helpContext)
{
    m_shown << ShownBox{ShownBox::Kind::Message, prompt, style, title, helpFile, helpContext, {}};
    if (m_whileOpen) {
        const std::function<void()> action = std::move(m_whileOpen);
        m_whileOpen = nullptr;
        action();
    }
    if (!m_messageAnswers.isEmpty())
        return m_messageAnswers.takeFirst();
    if ((style & 15) == 0)
        return AnswerOk;
    throw UnansweredBox{prompt};
}

QString ScriptedDialogs::askInput(const QString &prompt, const QString &title, const QString &defaultText)
{
    m_shown << ShownBox{ShownBox::Kind::Input, prompt, 0, title, {}, 0, defaultText};
    if (m_inputAnswers.isEmpty())
        throw UnansweredBox{prompt};
    return m_inputAnswers.takeFirst();
}

} // namespace station::test
