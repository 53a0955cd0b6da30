#pragma once

#include "instrument.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

class QTcpSocket;

namespace station::scpi {

// The instrument on TCP: each client's lines become its commands, and the clients take turns, one
// command at a time, on the one line to the board. Everything a client can fill is bounded: its
// line, its lines waiting, the answers it has not read, and the number of clients.
class ScpiServer : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype LongestLine = 4096;
    static constexpr size_t MostWaitingLines = 16;
    static constexpr qint64 MostUnreadAnswers = 64 * 1024;
    static constexpr size_t MostClients = 16;

    explicit ScpiServer(Instrument &instrument, QObject *parent = nullptr);
    ~ScpiServer() override;

    // False, with why, when it cannot listen there.
    bool listen(const QHostAddress &address, quint16 port, QString &why);
    QHostAddress address() const { return m_server.serverAddress(); }
    quint16 port() const { return m_server.serverPort(); }

private:
    struct Line
    {
        QByteArray text;
        bool overrun = false; // a line longer than LongestLine, dropped
    };
    struct Connection
    {
        QTcpSocket *socket = nullptr;
        bool discarding = false; // within a line too long to keep
        bool gone = false;       // the client has closed: its lines are carried out, nothing answered
        std::deque<Line> lines;
        Client client;
    };

    void accept();
    void readFrom(Connection &connection);
    void closed(QTcpSocket *socket);
    void drop(size_t index);
    // Runs the next command of the next client in turn that has one and reads its answers.
    void turn();

    Instrument &m_instrument;
    QTcpServer m_server;
    std::vector<std::unique_ptr<Connection>> m_connections;
    size_t m_next = 0;
    QTimer m_turn;
};

} // namespace station::scpi
