// station-ports: lists the serial devices and the STATION_COM1/STATION_COM2 setting for each.
#include "devicescan.h"
#include "portreport.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("station-ports"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STATION_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists the serial devices of this machine for the Station programs: device, /dev/serial/by-id\n"
        "name, description, maker, VID:PID, serial number, whether you may open it (and what to do\n"
        "if not), and the STATION_COM1=... or STATION_COM2=... setting that makes a program use it."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "station-ports: unexpected argument '%s'\nTry --help for the options.\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }
    const QByteArray report = station::portReport(station::scanSerialDevices()).toLocal8Bit();
    std::fwrite(report.constData(), 1, static_cast<size_t>(report.size()), stdout);
    return 0;
}
