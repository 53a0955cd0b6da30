#include "scpiserver.h"

#include <QTcpSocket>

#include <cstdio>

namespace station::scpi {

ScpiServer::ScpiServer(Instrument &instrument, QObject *parent) : QObject(parent), m_instrument(instrument)
{
    // A turn runs after the events that came during the command before: no client waits on another's bytes.
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &ScpiServer::turn);
    connect(&m_server, &QTcpServer::newConnection, this, &ScpiServer::accept);
}

ScpiServer::~ScpiServer() = default;

bool ScpiServer::listen(const QHostAddress &address, quint16 port, QString &why)
{
    m_server.setMaxPendingConnections(int(MostClients));
    if (m_server.listen(address, port))
        return true;
    why = m_server.errorString();
    return false;
}

void ScpiServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_connections.size() >= MostClients) {
            std::fprintf(stderr, "station-scpi: a client from %s refused: %zu clients are connected\n",
                         qPrintable(socket->peerAddress().toString()), MostClients);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // What the socket takes from the network is bounded; the rest waits in the system's buffers.
        socket->setReadBufferSize(4 * LongestLine);
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        Connection *held = connection.get();
        m_connections.push_back(std::move(connection));
        connect(socket, &QTcpSocket::readyRead, this, [this, held] {
            readFrom(*held);
            m_turn.start();
        });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { m_turn.start(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { closed(socket); });
        readFrom(*held);
    }
}

void ScpiServer::readFrom(Connection &connection)
{
    QTcpSocket &socket = *connection.socket;
    while (connection.lines.size() < MostWaitingLines) {
        if (!socket.canReadLine()) {
            // No line end within the longest line: what came is dropped, up to the line's end.
            if (socket.bytesAvailable() >= LongestLine) {
                socket.read(socket.bytesAvailable());
                connection.discarding = true;
                continue;
            }
            return;
        }
        QByteArray text = socket.readLine(LongestLine + 2);
        if (!text.endsWith('\n')) {
            connection.discarding = true;
            continue;
        }
        if (std::exchange(connection.discarding, false)) {
            connection.lines.push_back({{}, true});
            continue;
        }
        text.chop(1);
        if (text.endsWith('\r'))
            text.chop(1);
        if (!text.trimmed().isEmpty())
            connection.lines.push_back({text, false});
    }
}

void ScpiServer::closed(QTcpSocket *socket)
{
    for (size_t index = 0; index < m_connections.size(); ++index) {
        Connection &connection = *m_connections[index];
        if (connection.socket != socket)
            continue;
        // What it sent before it went is carried out, as a shell's echo ... | nc expects.
        connection.gone = true;
        readFrom(connection);
        if (connection.lines.empty())
            drop(index);
        else
            m_turn.start();
        return;
    }
}

void ScpiServer::drop(size_t index)
{
    // Nothing the socket still signals reaches the connection, which goes now.
    m_connections[index]->socket->disconnect(this);
    m_connections[index]->socket->deleteLater();
    m_connections.erase(m_connections.begin() + std::ptrdiff_t(index));
}

void ScpiServer::turn()
{
    const size_t count = m_connections.size();
    for (size_t tried = 0; tried < count; ++tried) {
        const size_t index = (m_next + tried) % count;
        Connection &connection = *m_connections[index];
        if (connection.lines.empty() || (!connection.gone && connection.socket->bytesToWrite() > MostUnreadAnswers))
            continue;
        m_next = index + 1;
        const Line line = std::move(connection.lines.front());
        connection.lines.pop_front();
        if (line.overrun) {
            connection.client.errors.push(
                {ErrorCode::InputBufferOverrun, QStringLiteral("a line longer than %1 bytes, dropped").arg(LongestLine)});
        } else if (const QByteArray answer = m_instrument.execute(connection.client, line.text);
                   !answer.isEmpty() && !connection.gone) {
            connection.socket->write(answer + '\n');
        }
        readFrom(connection);
        if (connection.gone && connection.lines.empty())
            drop(index);
        m_turn.start();
        return;
    }
}

} // namespace station::scpi
