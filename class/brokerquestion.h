#pragma once

#include "brokersettings.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace station {

// Asks the teacher for the class's broker until an address serves or the teacher gives up: the
// window a start from the menu shows when no broker is set anywhere.
class BrokerQuestion : public QDialog
{
    Q_OBJECT

public:
    // check: why an address cannot serve, in the window's words, or empty when it can.
    BrokerQuestion(const QString &suggested, std::function<QString(const QString &)> check, QWidget *parent = nullptr);

    QString address() const;
    // Shows why the last address did not serve.
    void showProblem(const QString &text);
    void accept() override;

private:
    std::function<QString(const QString &)> m_check;
    QLineEdit *m_address;
    QLabel *m_problem;
};

// The broker's settings from the command line and the settings; when there are none or they
// cannot serve, from the teacher in a BrokerQuestion, remembered in the user's settings for the
// next start. None when the teacher gives up or the lab's locked broker cannot serve.
std::optional<BrokerSettings> askForBroker(const QCommandLineParser &parser, const QCommandLineOption &broker,
                                           const BrokerOptions &brokerOptions, StationSettings &stationSettings);

// A line on standard error, "station-class: TEXT".
void tell(const QString &text);
// Told on standard error and in a box, for a start from the menu that has no terminal.
void tellInWindow(const QString &text, const QString &windowText);

} // namespace station
