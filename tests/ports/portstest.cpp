/*
 * Checks the wording that tells a user which serial ports there are, whether they may be opened
 * and what to do if not. The text functions are given hand-made devices, so their tests need no
 * real port. The two functions that look at the file system get ordinary files in a temporary
 * folder in place of devices.
 */
#include "devicescan.h"
#include "portreport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace station;

class PortsTest : public QObject
{
    Q_OBJECT

private slots:
    void accessSaysWhatToDo_data();
    void accessSaysWhatToDo();
    void reportNamesTheDeviceByItsStableName();
    void reportOfAPlainDevice();
    void reportWithoutDevices();
    void byIdLinkIsFound();
    void accessOfPresentAndAbsentFiles();
};

// Each row gives a verdict, the user, the device's group and the user's standing in it, then the
// exact lines expected. A refusal starts with "no: "; a second line follows only where the user
// can do something about it.
void PortsTest::accessSaysWhatToDo_data()
{
    using Verdict = DeviceAccess::Verdict;
    QTest::addColumn<DeviceAccess>("access");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("permitted") << DeviceAccess{Verdict::Permitted, "anna", "dialout", Membership::Member}
                               << QStringList{"yes"};
    QTest::newRow("not in group")
        << DeviceAccess{Verdict::Denied, "anna", "dialout", Membership::NotMember}
        << QStringList{"no: the device belongs to group dialout and anna is not in it",
                       "sudo adduser anna dialout, then log out and in again"};
    // The group is already right here, so the advice is a new session and not adduser, which would
    // change nothing.
    QTest::newRow("added, not yet logged in again")
        << DeviceAccess{Verdict::Denied, "anna", "dialout", Membership::MemberNotInSession}
        << QStringList{"no: anna is in group dialout, but this session started before that",
                       "log out and in again (or run: newgrp dialout)"};
    // A member who is still denied gains nothing from the group, so the reason stands alone with
    // no remedy.
    QTest::newRow("group shut out") << DeviceAccess{Verdict::Denied, "anna", "uucp", Membership::Member}
                                    << QStringList{"no: the device's permissions shut out even group uucp"};
    // Joining root is no remedy to offer.
    QTest::newRow("root's device") << DeviceAccess{Verdict::Denied, "anna", "root", Membership::NotMember}
                                   << QStringList{"no: the device's permissions let no ordinary user open it"};
}

void PortsTest::accessSaysWhatToDo()
{
    QFETCH(DeviceAccess, access);
    QFETCH(QStringList, lines);
    // Whole lists are compared, so a remedy added where none belongs fails as surely as a wrong
    // word.
    QCOMPARE(accessLines(access), lines);
}

void PortsTest::reportNamesTheDeviceByItsStableName()
{
    SerialDevice adapter;
    adapter.device = "/dev/ttyUSB0";
    adapter.byIdPath = "/dev/serial/by-id/usb-Maker_UART_A1B2-if00-port0";
    adapter.description = "USB UART";
    adapter.manufacturer = "Maker";
    // Printed as four hexadecimal digits with the leading zero kept: 0x0403 and 0x6001 become
    // 0403:6001.
    adapter.vendorId = 0x0403;
    adapter.productId = 0x6001;
    adapter.serialNumber = "A1B2";
    adapter.access = {DeviceAccess::Verdict::Denied, "anna", "dialout", Membership::NotMember};
    const QStringList lines = portReport({adapter}).split('\n');
    // Values start in column 19, after a label padded to 18 characters, and continuation lines are
    // indented by the same 18. The settings offered at the end use the by-id path, which stays
    // with the adapter when its ttyUSB number changes. The empty last entry is what split leaves
    // after the closing line feed.
    const QStringList expected = {
        "/dev/ttyUSB0",
        "  by-id:          /dev/serial/by-id/usb-Maker_UART_A1B2-if00-port0",
        "  description:    USB UART",
        "  maker:          Maker",
        "  VID:PID:        0403:6001",
        "  serial number:  A1B2",
        "  may open:       no: the device belongs to group dialout and anna is not in it",
        "                  sudo adduser anna dialout, then log out and in again",
        "  use:            STATION_COM1=/dev/serial/by-id/usb-Maker_UART_A1B2-if00-port0",
        "                  or STATION_COM2=/dev/serial/by-id/usb-Maker_UART_A1B2-if00-port0",
        "",
    };
    QCOMPARE(lines, expected);
}

// A port with only a name and an access result, the other fields left as they are by default.
// Lines for by-id and VID:PID are dropped, the maker is shown as not known, and the settings fall
// back on the device's own name.
void PortsTest::reportOfAPlainDevice()
{
    SerialDevice builtIn;
    builtIn.device = "/dev/ttyS0";
    builtIn.access = {DeviceAccess::Verdict::Permitted, "anna", "dialout", Membership::Member};
    const QString report = portReport({builtIn});
    QVERIFY(!report.contains("by-id"));
    QVERIFY(!report.contains("VID:PID"));
    QVERIFY(report.contains("  maker:          (not known)\n"));
    QVERIFY(report.contains("  use:            STATION_COM1=/dev/ttyS0\n                  or STATION_COM2=/dev/ttyS0\n"));
}

void PortsTest::reportWithoutDevices()
{
    // Only the beginning is fixed, so the report may go on with further advice.
    QVERIFY(portReport({}).startsWith("No serial ports found.\n"));
}

void PortsTest::byIdLinkIsFound()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString device = dir.filePath("ttyUSB7");
    const QString other = dir.filePath("ttyUSB8");
    // Empty files are enough to stand for the devices, since only where the links lead matters
    // here.
    for (const QString &path : {device, other}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(dir.filePath("by-id")));
    QVERIFY(QFile::link(other, dir.filePath("by-id/usb-Other-port0")));
    // A relative target, as udev writes them. It counts from the folder holding the link, so
    // by-id/../ttyUSB7 has to be resolved before it can equal the device's full path.
    QVERIFY(QFile::link("../ttyUSB7", dir.filePath("by-id/usb-Mine-port0")));
    QCOMPARE(byIdPathFor(device, dir.filePath("by-id")), dir.filePath("by-id/usb-Mine-port0"));
    // A device without a link and a folder that does not exist both give an empty string, so a
    // caller need not tell these cases apart.
    QCOMPARE(byIdPathFor(dir.filePath("ttyUSB9"), dir.filePath("by-id")), QString());
    QCOMPARE(byIdPathFor(device, dir.filePath("no-such-folder")), QString());
}

void PortsTest::accessOfPresentAndAbsentFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ttyFake");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The test has just created this file, so its own user may open it.
    QCOMPARE(accessTo(path).verdict, DeviceAccess::Verdict::Permitted);
    // An absent file has no verdict of its own here: it counts as denied, the same as one whose
    // permissions refuse.
    QCOMPARE(accessTo(dir.filePath("absent")).verdict, DeviceAccess::Verdict::Denied);
}

QTEST_MAIN(PortsTest)
#include "portstest.moc"
