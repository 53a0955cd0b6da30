#include "qtserialline.h"

#include "portvariable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace station {

QString deviceForPort(int number)
{
    const QString chosen = deviceFromVariable(number);
    if (!chosen.isEmpty())
        return chosen;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(number);
#else
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
#endif
}

namespace {

QSerialPort::Parity parityOf(const QString &letter)
{
    if (letter == QLatin1String("E"))
        return QSerialPort::EvenParity;
    if (letter == QLatin1String("O"))
        return QSerialPort::OddParity;
    return QSerialPort::NoParity;
}

// The device's own path, so that every name of one port (a symlink, /dev/pts/N) shares its lock file.
QString canonicalDevice(const QString &device)
{
#ifdef Q_OS_UNIX
    if (QDir::isAbsolutePath(device)) {
        const QString canonical = QFileInfo(device).canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
    }
#endif
    return device;
}

// After a failed open: whether the path names something that is no terminal at all (a regular
// file, a folder, /dev/null), as against a serial port that is absent, busy or not permitted.
bool isNoTerminal(const QString &device)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(device);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return false;
    if (!S_ISCHR(info.st_mode))
        return true;
    const int descriptor = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool terminal = ::isatty(descriptor) == 1;
    ::close(descriptor);
    return !terminal;
#else
    Q_UNUSED(device);
    return false;
#endif
}

// Whether the system may hold received bytes for the port. A wait that finds none sets the port's
// time-out error, a translated text and a signal, which a look at the driver's count spares.
bool driverMayHold(const QSerialPort &port)
{
#ifdef Q_OS_UNIX
    int count = 0;
    return ::ioctl(static_cast<int>(port.handle()), FIONREAD, &count) != 0 || count > 0;
#else
    Q_UNUSED(port);
    return true;
#endif
}

} // namespace

QtSerialLine::QtSerialLine()
{
    // Only the first waiting byte is ever used: a board that streams while nobody reads must not
    // grow the program. When the buffer is full the port stops reading until it is drained.
    m_port.setReadBufferSize(ReceiveBufferBytes);
    QObject::connect(&m_port, &QSerialPort::errorOccurred, &m_port,
                     [this](QSerialPort::SerialPortError error) { handleError(error); });
}

QtSerialLine::QtSerialLine(QString device) : QtSerialLine()
{
    m_namedDevice = std::move(device);
    m_device = m_namedDevice;
}

void QtSerialLine::setCommPort(int number)
{
    m_device = m_namedDevice.isEmpty() ? deviceForPort(number) : m_namedDevice;
}

void QtSerialLine::setSettings(const QString &settings)
{
    // "baud,parity,data bits,stop bits", such as "2400,N,8,1"
    const QStringList parts = settings.split(QLatin1Char(','));
    if (parts.size() != 4)
        return;
    m_port.setBaudRate(parts.at(0).toInt());
    m_port.setParity(parityOf(parts.at(1)));
    m_port.setDataBits(static_cast<QSerialPort::DataBits>(parts.at(2).toInt()));
    m_port.setStopBits(parts.at(3) == QLatin1String("2") ? QSerialPort::TwoStop : QSerialPort::OneStop);
}

int QtSerialLine::inBufferCount() const
{
    return m_port.isOpen() ? static_cast<int>(m_port.bytesAvailable()) : 0;
}

void QtSerialLine::discardInput()
{
    if (!m_port.isOpen()) {
        m_discardOnOpen = true;
        return;
    }
    m_port.clear(QSerialPort::Input);
    m_port.readAll();
}

void QtSerialLine::setInputLen(int)
{
    // Every read takes all that is waiting: input() reads everything.
}

bool QtSerialLine::isOpen() const
{
    return m_port.isOpen();
}

bool QtSerialLine::setPortOpen(bool open)
{
    if (!open) {
        if (m_port.isOpen()) {
            m_port.flush();
            m_port.close();
        }
        return true;
    }
    if (m_port.isOpen())
        return true;
    m_fault = LineFault::None;
    // Resolved at every opening: a link may point elsewhere by now.
    m_port.setPortName(canonicalDevice(m_device));
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_fault = openFault(m_port.error());
        return false;
    }
    if (m_discardOnOpen) {
        m_discardOnOpen = false;
        discardInput();
    }
    return true;
}

LineFault QtSerialLine::openFault(QSerialPort::SerialPortError error) const
{
    if (error == QSerialPort::DeviceNotFoundError)
        return LineFault::NotFound;
    if (isNoTerminal(m_device))
        return LineFault::NotSerial;
    switch (error) {
    case QSerialPort::PermissionError: {
        // The same error stands for "in use" and "not allowed": the file's access rights tell them apart.
#ifdef Q_OS_UNIX
        if (::access(QFile::encodeName(m_device).constData(), R_OK | W_OK) != 0)
            return LineFault::NoPermission;
#endif
        return LineFault::Busy;
    }
    case QSerialPort::OpenError:
        return LineFault::Busy;
    default:
        return LineFault::Other;
    }
}

QByteArray QtSerialLine::input()
{
    return m_port.readAll();
}

bool QtSerialLine::waitForInput(std::chrono::milliseconds timeout)
{
    if (!m_port.isOpen())
        return false;
    // Bytes the driver holds reach the port's buffer only when the event loop reads them, or a
    // wait: one that finds them there returns at once, so an empty buffer needs only that one.
    if (m_port.bytesAvailable() == 0 && timeout.count() > 0)
        m_port.waitForReadyRead(static_cast<int>(timeout.count()));
    else if (driverMayHold(m_port))
        m_port.waitForReadyRead(0);
    return m_port.bytesAvailable() > 0;
}

namespace {

// How many of bytes went straight to the port's device, up to the first write that would wait
// or failed. QSerialPort's own queue turns its write notifier on and off for every write: two
// wake-ups of the event loop a byte, although the flush that follows has sent it already.
qsizetype writeDirectly(QSerialPort &port, const QByteArray &bytes)
{
    qsizetype written = 0;
#ifdef Q_OS_UNIX
    if (port.bytesToWrite() != 0)
        return 0; // behind what is queued, never before it
    while (written < bytes.size()) {
        const ssize_t length = ::write(static_cast<int>(port.handle()), bytes.constData() + written,
                                       static_cast<size_t>(bytes.size() - written));
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break;
        written += length;
    }
#else
    Q_UNUSED(port);
    Q_UNUSED(bytes);
#endif
    return written;
}

} // namespace

bool QtSerialLine::output(const QByteArray &bytes)
{
    if (!m_port.isOpen())
        return false;
    // What could not go straight (a full device, an error) goes through the port, which waits
    // for room or reports the failure.
    const qsizetype direct = writeDirectly(m_port, bytes);
    if (direct == bytes.size())
        return true;
    const QByteArray rest = direct == 0 ? bytes : bytes.sliced(direct);
    if (m_port.write(rest) != rest.size()) {
        fail();
        return false;
    }
    m_port.flush();
    if (!m_port.isOpen())
        return false; // the flush failed and the error closed the line
    return true;
}

QString QtSerialLine::deviceName() const
{
    return m_device;
}

LineFault QtSerialLine::fault() const
{
    return m_fault;
}

void QtSerialLine::setFailureHandler(std::function<void(LineFault)> handler)
{
    m_failureHandler = std::move(handler);
}

void QtSerialLine::handleError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        if (m_port.isOpen())
            fail();
        break;
    default:
        break;
    }
}

void QtSerialLine::fail()
{
    // Close first: a vanished device reports its error again and again while it is open.
    m_port.close();
    m_fault = LineFault::Lost;
    if (m_failureHandler)
        m_failureHandler(LineFault::Lost);
}

} // namespace station
