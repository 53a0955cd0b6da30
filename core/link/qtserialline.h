#pragma once

#include "serialline.h"

#include <QSerialPort>
#include <QStringList>

namespace station {

// Device for a port number: STATION_COM1 / STATION_COM2 when set, else the system's first two serial ports.
QString deviceForPort(int number);

class QtSerialLine final : public SerialLine
{
public:
    // Received bytes kept while nobody reads; more wait in the system's driver.
    static constexpr qint64 ReceiveBufferBytes = 4096;

    QtSerialLine();
    // A line on device whatever port number it is given, for a tool told the device by its user.
    explicit QtSerialLine(QString device);

    void setCommPort(int number) override;
    void setSettings(const QString &settings) override;
    int inBufferCount() const override;
    void discardInput() override;
    void setInputLen(int length) override;
    bool isOpen() const override;
    bool setPortOpen(bool open) override;
    QByteArray input() override;
    bool waitForInput(std::chrono::milliseconds timeout) override;
    bool output(const QByteArray &bytes) override;
    QString deviceName() const override;
    LineFault fault() const override;
    void setFailureHandler(std::function<void(LineFault)> handler) override;

private:
    void handleError(QSerialPort::SerialPortError error);
    void fail();
    LineFault openFault(QSerialPort::SerialPortError error) const;

    QSerialPort m_port;
    QString m_device;
    QString m_namedDevice;
    LineFault m_fault = LineFault::None;
    bool m_discardOnOpen = false;
    std::function<void(LineFault)> m_failureHandler;
};

} // namespace station
