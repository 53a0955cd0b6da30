#pragma once

#include <QString>

namespace station {

// Styles of messageBox, by their codes: the buttons in the low four bits, the icon in 16 to 64.
enum class MessageStyle {
    Ok = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    RetryCancel = 5,
    YesNoStop = 20,
    Information = 64,
};

// Answers of messageBox, by their codes.
enum class Answer {
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
};

// Character that separates the lines of a message.
inline constexpr QChar LineBreak = QChar(13);

// The modal boxes. Prompts use LineBreak between lines.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual Answer messageBox(const QString &prompt, MessageStyle style, const QString &title,
                              const QString &helpFile = {}, int helpContext = 0) = 0;
    // OK gives the text as typed, Cancel the empty text.
    virtual QString askInput(const QString &prompt, const QString &title, const QString &defaultText) = 0;
};

} // namespace station
