#include "consolecommands.h"

#include "cardcommand.h"

namespace station::board {

namespace {

QString portText(QChar name, const PortState &port, std::uint8_t levels)
{
    return QStringLiteral("porta %1: direzione %2 (bit 0-7: %3)  latch %4  linee %5")
        .arg(name)
        .arg(port.direction, 3)
        .arg(bitRow(port.direction, QLatin1Char('o'), QLatin1Char('i')))
        .arg(port.latch, 3)
        .arg(levels, 3);
}

} // namespace

ConsoleCommands::Outcome ConsoleCommands::handle(const QString &line)
{
    const CardCommand command(line);
    const QString &keyword = command.keyword();
    if (keyword.isEmpty())
        return {};
    if (keyword == QLatin1String("quit") || keyword == QLatin1String("esci"))
        return {Next::Quit, {}, {}};
    if (keyword == QLatin1String("help") || keyword == QLatin1String("aiuto"))
        return {Next::Continue, help(), {}};
    if (keyword == QLatin1String("ports") || keyword == QLatin1String("porte"))
        return {Next::Continue, portsText(), {}};
    if (keyword == QLatin1String("lose") || keyword == QLatin1String("noise") || keyword == QLatin1String("break"))
        return mischief(keyword, line);
    QString reply;
    if (!m_model.card().command(line, &reply))
        reply = QStringLiteral("comando sconosciuto: %1   (help per l'elenco)").arg(keyword);
    return {Next::Continue, reply, {}};
}

QString ConsoleCommands::help() const
{
    return QStringLiteral("scheda %1\n%2\n"
                          "ports           direzioni, latch e linee delle porte A e B\n"
                          "lose            la prossima risposta va persa\n"
                          "noise B         un byte di disturbo B (0-255) ora sulla linea\n"
                          "break           un break sulla linea (un byte 0)\n"
                          "help            questo elenco\n"
                          "quit            termina la scheda\n"
                          "Nelle file di otto bit (bit 0-7) il primo a sinistra è il bit 0, di valore 1.")
        .arg(m_model.card().name(), m_model.card().commandHelp());
}

ConsoleCommands::Outcome ConsoleCommands::mischief(const QString &keyword, const QString &line)
{
    if (keyword == QLatin1String("lose"))
        return {Next::Continue, QStringLiteral("la prossima risposta andrà persa"), Mischief{Mischief::Kind::LoseNextReply}};
    // What a real UART delivers for a break: one 0x00.
    if (keyword == QLatin1String("break"))
        return {Next::Continue, QStringLiteral("break: un byte 0 sulla linea"), Mischief{Mischief::Kind::StrayByte, 0}};
    const QStringList words = line.simplified().split(QLatin1Char(' '));
    bool ok = false;
    const int byte = words.size() == 2 ? words.at(1).toInt(&ok, 0) : -1;
    if (!ok || byte < 0 || byte > 255)
        return {Next::Continue, QStringLiteral("uso: noise BYTE (0-255, anche 0x55)"), {}};
    return {Next::Continue, QStringLiteral("byte di disturbo %1 sulla linea").arg(byte),
            Mischief{Mischief::Kind::StrayByte, static_cast<std::uint8_t>(byte)}};
}

QString ConsoleCommands::portsText() const
{
    return portText(QLatin1Char('A'), m_model.portA(), m_model.linesA()) + QLatin1Char('\n')
        + portText(QLatin1Char('B'), m_model.portB(), m_model.linesB());
}

} // namespace station::board
