#include "brokerquestion.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace station {

BrokerQuestion::BrokerQuestion(const QString &suggested, std::function<QString(const QString &)> check, QWidget *parent)
    : QDialog(parent), m_check(std::move(check))
{
    setWindowTitle(QStringLiteral("Classe - broker"));
    auto *column = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("&Indirizzo del broker della classe (mqtt://host[:porta] o "
                                            "mqtts://host[:porta]):"),
                             this);
    m_address = new QLineEdit(suggested, this);
    m_address->setObjectName(QStringLiteral("broker"));
    m_address->setMinimumWidth(420);
    label->setBuddy(m_address);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problema"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00020"));
    m_problem->hide();
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Collega"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Esci"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &BrokerQuestion::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &BrokerQuestion::reject);
    column->addWidget(label);
    column->addWidget(m_address);
    column->addWidget(m_problem);
    column->addWidget(buttons);
}

QString BrokerQuestion::address() const
{
    return m_address->text().trimmed();
}

void BrokerQuestion::showProblem(const QString &text)
{
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
}

void BrokerQuestion::accept()
{
    const QString problem = m_check(address());
    showProblem(problem);
    if (problem.isEmpty())
        QDialog::accept();
}

void tell(const QString &text)
{
    std::fprintf(stderr, "station-class: %s\n", qPrintable(text));
    std::fflush(stderr);
}

void tellInWindow(const QString &text, const QString &windowText)
{
    tell(text);
    QMessageBox::critical(nullptr, QStringLiteral("Classe"), windowText);
}

std::optional<BrokerSettings> askForBroker(const QCommandLineParser &parser, const QCommandLineOption &broker,
                                          const BrokerOptions &brokerOptions, StationSettings &stationSettings)
{
    const QString url = stationSettings.value(SettingKey::Broker, givenValues(parser, broker, "STATION_MQTT"));
    QString why;
    std::optional<BrokerSettings> settings;
    if (!url.isEmpty())
        settings = brokerOptions.settings(parser, url, stationSettings, why);
    if (settings)
        return settings;
    if (!why.isEmpty())
        tell(why);
    if (stationSettings.isLocked(SettingKey::Broker)) {
        tellInWindow(QStringLiteral("the lab's broker cannot serve"),
                     QStringLiteral("Il broker fissato dal laboratorio (%1) non si può usare: %2").arg(url, why));
        return std::nullopt;
    }
    const auto check = [&](const QString &answer) {
        QString problem;
        settings = brokerOptions.settings(parser, answer, stationSettings, problem);
        return problem.isEmpty() ? QString() : QStringLiteral("Non si può usare: %1").arg(problem);
    };
    const QString lab = stationSettings.labValue(SettingKey::Broker);
    BrokerQuestion question(!url.isEmpty() ? url : !lab.isEmpty() ? lab : QStringLiteral("mqtt://localhost"), check);
    if (!why.isEmpty())
        question.showProblem(QStringLiteral("Non si può usare: %1").arg(why));
    if (question.exec() != QDialog::Accepted || !settings)
        return std::nullopt;
    if (QString problem; !stationSettings.remember(SettingKey::Broker, question.address(), problem))
        tellInWindow(problem, QStringLiteral("Non riesco a ricordare il broker: %1").arg(problem));
    return settings;
}

} // namespace station
