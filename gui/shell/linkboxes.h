#pragma once

#include "linkuser.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace station {

class Dialogs;

// Texts of the port question that apri_linea shows, which differ between programs.
struct PortQuestion
{
    QString question;
    QString inputPrompt;
};

// Where a window shows a line of news without a box; the empty text takes the line away.
using StatusLine = std::function<void(const QString &)>;

// A window's way of asking for the port and telling of line faults: the modal boxes, and the
// status line for a board that does not answer.
class LinkBoxes final : public LinkUser
{
public:
    LinkBoxes(Dialogs &dialogs, PortQuestion question);
    void setStatusLine(StatusLine line) { m_statusLine = std::move(line); }

    std::optional<PortBox> portQuestion() override;
    QString portAnswer(const PortBox &box) override;
    void tellNoPortChosen() override;
    void tellFault(const LinkFault &fault) override;
    void tellSilence(LineSilence silence, const QString &device) override;

private:
    Dialogs &m_dialogs;
    PortQuestion m_question;
    StatusLine m_statusLine;
};

// The Italian message for a line fault on a device; chosenBy names the environment variable
// that chose the device, if one did; for a device that does not exist, it lists the serial
// ports that do.
QString faultMessage(LineFault fault, const QString &device, const QString &chosenBy = {},
                     const QStringList &presentPorts = {});

} // namespace station
