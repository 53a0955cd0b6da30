#pragma once

#include "linkuser.h"

#include <QString>
#include <QStringList>

namespace station {

class Dialogs;

// Texts of the port question that apri_linea shows, which differ between programs.
struct PortQuestion
{
    QString question;
    QString inputPrompt;
};

// A window's way of asking for the port and telling of line faults: the modal boxes.
class LinkBoxes final : public LinkUser
{
public:
    LinkBoxes(Dialogs &dialogs, PortQuestion question);

    std::optional<PortBox> portQuestion() override;
    QString portAnswer(const PortBox &box) override;
    void tellNoPortChosen() override;
    void tellFault(const LinkFault &fault) override;

private:
    Dialogs &m_dialogs;
    PortQuestion m_question;
};

// The Italian message for a line fault on a device; chosenBy names the environment variable
// that chose the device, if one did; for a device that does not exist, it lists the serial
// ports that do.
QString faultMessage(LineFault fault, const QString &device, const QString &chosenBy = {},
                     const QStringList &presentPorts = {});

} // namespace station
