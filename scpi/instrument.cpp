#include "instrument.h"

#include "cardsession.h"
#include "lineerror.h"

namespace station::scpi {

Instrument::Instrument(CardSession &session, Program card, Identity identity)
    : m_session(session), m_identity(std::move(identity)), m_digital(session), m_lamps(session),
      m_thermometer(session), m_supply(session), m_voltmeter(std::in_place, session)
{
    addCommon();
    switch (card) {
    case Program::RT2041:
        addDigitalIO();
        break;
    case Program::RT2043:
        addLamps();
        break;
    case Program::RT2045:
        addThermometer();
        break;
    case Program::RT2047:
        addVoltmeter();
        break;
    case Program::RT2049:
        addSupply();
        break;
    }
}

QByteArray Instrument::execute(Client &client, const QByteArray &line)
{
    m_client = &client;
    QByteArrayList answers;
    for (const ParsedUnit &parsed : parseMessage(line)) {
        if (const ScpiError *error = std::get_if<ScpiError>(&parsed)) {
            client.errors.push(*error);
            break;
        }
        try {
            m_table.run(std::get<MessageUnit>(parsed), answers);
        } catch (const ScpiError &error) {
            client.errors.push(error);
            if (isCommandError(error.code))
                break;
        }
    }
    m_client = nullptr;
    return answers.join(';');
}

void Instrument::onLine(const std::function<void()> &operation)
{
    try {
        m_session.useLink([](BoardLink &link) { link.apri_linea(); });
        operation();
    } catch (const LineError &error) {
        m_voltmeter.emplace(m_session);
        throw ScpiError{ErrorCode::HardwareError, QString::fromUtf8(error.what())};
    }
}

void Instrument::addCommon()
{
    m_table.add(QStringLiteral("*IDN"), Form::Query, 0, 0, [this](const Call &call) {
        call.answer(QStringLiteral("Station,%1,%2,%3").arg(m_identity.card, m_identity.station, m_identity.version).toUtf8());
    });
    m_table.add(QStringLiteral("*RST"), Form::Command, 0, 0, [this](const Call &) {
        Client &client = *m_client;
        client.unit = TemperatureUnit::Celsius;
        client.averages = 1;
        client.fixedRange.reset();
        if (m_resetOutputs)
            onLine(m_resetOutputs);
    });
    m_table.add(QStringLiteral("*CLS"), Form::Command, 0, 0, [this](const Call &) { m_client->errors.clear(); });
    m_table.add(QStringLiteral("*ESR"), Form::Query, 0, 0,
                [this](const Call &call) { call.answer(QByteArray::number(m_client->errors.takeEventStatus())); });
    // Each command has ended when the next one is read: the operations are complete at once.
    m_table.add(QStringLiteral("*OPC"), Form::Query, 0, 0, [](const Call &call) { call.answer("1"); });
    m_table.add(QStringLiteral("*WAI"), Form::Command, 0, 0, [](const Call &) {});
    m_table.add(QStringLiteral("SYSTem:ERRor[:NEXT]"), Form::Query, 0, 0,
                [this](const Call &call) { call.answer(m_client->errors.pop()); });
    m_table.add(QStringLiteral("SYSTem:ERRor:COUNt"), Form::Query, 0, 0,
                [this](const Call &call) { call.answer(QByteArray::number(m_client->errors.count())); });
    m_table.add(QStringLiteral("SYSTem:VERSion"), Form::Query, 0, 0, [](const Call &call) { call.answer("1999.0"); });
}

} // namespace station::scpi
