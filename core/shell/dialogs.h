#pragma once

#include <QString>

namespace station {

// Style codes of messageBox.
inline constexpr int StyleOk = 0;
inline constexpr int StyleInformation = 64;
inline constexpr int StyleYesNoStop = 20;
inline constexpr int StyleAbortRetryIgnore = 2;
inline constexpr int StyleRetryCancel = 5;

// Answer codes of messageBox.
inline constexpr int AnswerOk = 1;
inline constexpr int AnswerCancel = 2;
inline constexpr int AnswerAbort = 3;
inline constexpr int AnswerRetry = 4;
inline constexpr int AnswerIgnore = 5;
inline constexpr int AnswerYes = 6;
inline constexpr int AnswerNo = 7;

// Character that separates the lines of a message.
inline constexpr QChar LineBreak = QChar(13);

// The modal boxes. Prompts use LineBreak between lines.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual int messageBox(const QString &prompt, int style, const QString &title,
                           const QString &helpFile = {}, int helpContext = 0) = 0;
    // OK gives the text as typed, Cancel the empty text.
    virtual QString askInput(const QString &prompt, const QString &title, const QString &defaultText) = 0;
};

} // namespace station
