// The Python module station: the cards as objects over the board link the programs use.
#include "cardregistry.h"
#include "cardsession.h"
#include "digitalio.h"
#include "lamps.h"
#include "lineerror.h"
#include "powersupply.h"
#include "readinglog.h"
#include "supplyvolts.h"
#include "thermometer.h"
#include "thermometerscale.h"
#include "voltdisplay.h"
#include "voltmeter.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <QCoreApplication>

#include <atomic>
#include <mutex>
#include <string>
#include <variant>

namespace py = pybind11;
using namespace station;

namespace {

using Device = std::variant<int, std::string>;

// The port's notifiers need an application object in the process; a Python program has none of its own.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "python";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

LineChoice lineChoiceOf(const Device &device)
{
    if (const int *port = std::get_if<int>(&device)) {
        if (*port != 1 && *port != 2)
            throw py::value_error("the port number is 1 or 2, not " + std::to_string(*port));
        return LineChoice::port(*port);
    }
    const std::string &path = std::get<std::string>(device);
    if (path.empty())
        throw py::value_error("the device path is empty");
    return LineChoice::device(QString::fromStdString(path));
}

void checkRange(const char *what, long long value, long long low, long long high)
{
    if (value < low || value > high)
        throw py::value_error(std::string(what) + " must be " + std::to_string(low) + " to " + std::to_string(high)
                              + ", not " + std::to_string(value));
}

// One card on its own line. Calls from several threads take turns; the line closes with close(),
// at the end of a with block, or when the object goes.
template <typename Card>
class OnLine
{
public:
    OnLine(const Device &device, double timeout)
    {
        if (!(timeout >= ShortestReplyTimeout && timeout <= 3600))
            throw py::value_error("the timeout is " + std::to_string(ShortestReplyTimeout)
                                  + " s (ten byte times) to 3600 s");
        const LineChoice choice = lineChoiceOf(device);
        ensureApplication();
        py::gil_scoped_release released;
        m_session = std::make_unique<CardSession>(choice, timeout);
        m_card.emplace(*m_session);
        m_device = m_session->deviceText().toStdString();
        // A wait on the line leaves for Ctrl-C (the interpreter's signal handlers run, and what
        // they raise comes out of the call) and for close() from another thread.
        m_session->setInterruption([this] {
            if (m_closing)
                throw ClosedWhileWaiting();
            py::gil_scoped_acquire interpreter;
            if (PyErr_CheckSignals() != 0)
                throw py::error_already_set();
        });
    }

    // Runs operation on the card with the interpreter free for other threads meanwhile.
    template <typename Operation>
    auto use(Operation operation)
    {
        py::gil_scoped_release released;
        const std::lock_guard lock(m_mutex);
        if (!m_card)
            throw py::value_error("the line to " + m_device + " is closed");
        try {
            return operation(*m_card);
        } catch (const ClosedWhileWaiting &) {
            throw py::value_error("the line to " + m_device + " was closed while it waited");
        }
    }

    void close()
    {
        m_closing = true;
        py::gil_scoped_release released;
        const std::lock_guard lock(m_mutex);
        m_card.reset();
        m_session.reset();
    }

    const std::string &device() const { return m_device; }

private:
    struct ClosedWhileWaiting
    {
    };

    std::mutex m_mutex;
    std::atomic<bool> m_closing = false;
    std::unique_ptr<CardSession> m_session;
    std::optional<Card> m_card;
    std::string m_device;
};

template <typename Card>
py::class_<OnLine<Card>> cardClass(py::module_ &module, const char *name, const char *doc)
{
    using Bound = OnLine<Card>;
    py::class_<Bound> bound(module, name, doc);
    bound.def(py::init<const Device &, double>(), py::arg("device"), py::arg("timeout") = DefaultReplyTimeout,
              "Opens the line at 2400 baud, 8N1. device is a path such as \"/dev/ttyUSB0\", or the port "
              "number 1 or 2 as the programs map it (STATION_COM1, STATION_COM2). A read not answered "
              "within timeout seconds raises NoReply.")
        .def_property_readonly("device", &Bound::device, "The device, as messages name it.")
        .def("close", &Bound::close, "Closes the line; the object cannot be used after.")
        .def("__enter__", [](Bound &self) -> Bound & { return self; }, py::return_value_policy::reference)
        .def("__exit__", [](Bound &self, const py::args &) { self.close(); });
    return bound;
}

void registerLineErrors(py::module_ &module)
{
    static py::exception<LineError> lineError(module, "LineError", PyExc_OSError);
    lineError.doc() = "A fault of the line to the board; the message names the device and the cause.";
    const auto subclass = [&module](const char *name, PyObject *also, const char *doc) {
        py::tuple bases = also ? py::make_tuple(lineError, py::handle(also)) : py::make_tuple(lineError);
        const std::string qualified = std::string("station.") + name;
        py::object type = py::reinterpret_steal<py::object>(
            PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases.ptr(), nullptr));
        module.attr(name) = type;
        return type;
    };
    static const py::object absent = subclass("PortAbsent", PyExc_FileNotFoundError, "The device does not exist.");
    static const py::object busy = subclass("PortBusy", nullptr, "Another program has the device open.");
    static const py::object notPermitted = subclass("PortNotPermitted", PyExc_PermissionError,
                                                    "The user may not open the device (usually: not in dialout).");
    static const py::object notSerial = subclass("NotASerialPort", nullptr, "The path is no serial port.");
    static const py::object lost = subclass("LineLost", nullptr, "The device closed or was unplugged.");
    static const py::object noReply = subclass("NoReply", PyExc_TimeoutError, "The board did not answer a read in time.");
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown)
                std::rethrow_exception(thrown);
        } catch (const LineError &error) {
            const py::object *type = nullptr;
            switch (error.kind()) {
            case LineError::Kind::Absent: type = &absent; break;
            case LineError::Kind::Busy: type = &busy; break;
            case LineError::Kind::NotPermitted: type = &notPermitted; break;
            case LineError::Kind::NotSerial: type = &notSerial; break;
            case LineError::Kind::Lost: type = &lost; break;
            case LineError::Kind::NoReply: type = &noReply; break;
            case LineError::Kind::Other: break;
            }
            PyErr_SetString(type ? type->ptr() : lineError.ptr(), error.what());
        }
    });
}

std::vector<std::string> stdStrings(const QStringList &texts)
{
    std::vector<std::string> strings;
    for (const QString &text : texts)
        strings.push_back(text.toStdString());
    return strings;
}

// The row the program's --record writes for a pass taken now, seconds after the start.
std::vector<std::string> recordRowOf(const TemperatureReading &reading, double seconds)
{
    TemperaturePass pass;
    pass.stamp = PassStamp{localTimeField(), seconds};
    pass.byte = reading.lastByte;
    pass.shown = ShownTemperature{reading.celsius, fahrenheitOf(reading.celsius), kelvinOf(reading.celsius)};
    return stdStrings(recordRow(pass));
}

std::vector<std::string> recordRowOf(const VoltReading &reading, double seconds)
{
    return stdStrings(recordRow(VoltPass{PassStamp{localTimeField(), seconds}, reading.byte, reading.rangeScale,
                                         reading.volts, voltDisplayText(reading.volts)}));
}

} // namespace

PYBIND11_MODULE(station, module)
{
    module.doc() = "The cards of the interface board as objects, over the board link the Station programs use.\n\n"
                   "    import station\n"
                   "    with station.Voltmeter(\"/dev/ttyUSB0\") as meter:\n"
                   "        print(meter.read().volts)\n\n"
                   "Line faults raise LineError (an OSError) or one of its kinds; values out of range raise "
                   "ValueError before anything is sent. The interpreter is free for other threads while a "
                   "card waits.";
    module.attr("DEFAULT_TIMEOUT") = DefaultReplyTimeout;
    registerLineErrors(module);
    module.def(
        "record_columns",
        [](const std::string &program) {
            const CardEntry *card = cardNamed(QString::fromStdString(program));
            if (!card || !card->reading)
                throw py::value_error("only rt2045 and rt2047 keep a record, not " + program);
            return stdStrings(card->reading->layout.columns);
        },
        py::arg("program"),
        "The header of the program's --record CSV (rt2045 or rt2047): with record_row() a script writes a "
        "recording that station-records and the viewer take.");

    py::class_<TemperatureReading>(module, "Temperature", "A temperature: the mean of samples readings.")
        .def_readonly("celsius", &TemperatureReading::celsius, "Degrees Celsius.")
        .def_property_readonly("fahrenheit", [](const TemperatureReading &t) { return fahrenheitOf(t.celsius); })
        .def_property_readonly("kelvin", [](const TemperatureReading &t) { return kelvinOf(t.celsius); })
        .def_readonly("byte", &TemperatureReading::lastByte, "The byte of the last reading (128 + 2 x degrees).")
        .def_readonly("samples", &TemperatureReading::samples)
        .def("record_row", py::overload_cast<const TemperatureReading &, double>(&recordRowOf), py::arg("seconds"),
             "The row rt2045's --record writes for this reading taken now (thermometer mode), seconds after the "
             "start, under record_columns(\"rt2045\").")
        .def("__float__", [](const TemperatureReading &t) { return t.celsius; })
        .def("__repr__", [](const TemperatureReading &t) {
            return "Temperature(celsius=" + py::repr(py::float_(t.celsius)).cast<std::string>() + ", byte="
                + std::to_string(t.lastByte) + ", samples=" + std::to_string(t.samples) + ")";
        });

    py::class_<VoltReading>(module, "Voltage", "A reading of the voltmeter on the range it was taken in.")
        .def_readonly("volts", &VoltReading::volts, "Volts; at full scale, a lower bound (see overrange).")
        .def_readonly("range_v", &VoltReading::rangeScale, "The range, in volts at full scale: 1, 10, 100 or 1000.")
        .def_readonly("byte", &VoltReading::byte, "The card's byte: 0 to 255 of the full scale.")
        .def_property_readonly("overrange", &VoltReading::overrange, "At or beyond full scale of the range.")
        .def("record_row", py::overload_cast<const VoltReading &, double>(&recordRowOf), py::arg("seconds"),
             "The row rt2047's --record writes for this reading taken now, seconds after the start, under "
             "record_columns(\"rt2047\").")
        .def("__float__", [](const VoltReading &v) { return v.volts; })
        .def("__repr__", [](const VoltReading &v) {
            return "Voltage(volts=" + py::repr(py::float_(v.volts)).cast<std::string>() + ", range_v="
                + py::repr(py::float_(v.rangeScale)).cast<std::string>() + ", byte=" + std::to_string(v.byte)
                + ", overrange=" + (v.overrange() ? "True" : "False") + ")";
        });

    cardClass<DigitalIO>(module, "DigitalIO", "The digital I/O card: eight LEDs on port A, eight switches on port B.")
        .def("write", [](OnLine<DigitalIO> &self, int value) {
            checkRange("the value", value, 0, 255);
            self.use([value](DigitalIO &card) { card.write(value); });
        }, py::arg("value"), "Lights the LEDs with value, 0 to 255.")
        .def("read", [](OnLine<DigitalIO> &self) { return self.use([](DigitalIO &card) { return card.read(); }); },
             "The eight switches as a value, 0 to 255; the LEDs stay as they are.");

    cardClass<Lamps>(module, "Lamps", "The lamp and display card: eight outputs on port A, a seven-segment digit among them.")
        .def("lamps", [](OnLine<Lamps> &self, int value) {
            checkRange("the value", value, 0, 255);
            self.use([value](Lamps &card) { card.lamps(value); });
        }, py::arg("value"), "Lights the lamps with value, 0 to 255.")
        .def("digit", [](OnLine<Lamps> &self, int digit, bool point) {
            checkRange("the digit", digit, 0, 9);
            self.use([=](Lamps &card) { card.digit(digit, point ? DecimalPointLit::Yes : DecimalPointLit::No); });
        }, py::arg("digit"), py::arg("point") = false, "Shows digit, 0 to 9, with the decimal point if point.")
        .def("show", [](OnLine<Lamps> &self, int number) {
            checkRange("the show", number, 1, 10);
            self.use([number](Lamps &card) { card.show(number); });
        }, py::arg("number"), "Runs light show number (1 to 10, F1 to F10) once, then puts the outputs off.");

    cardClass<Thermometer>(module, "Thermometer", "The thermometer and thermostat card: the sensor on port A, the relay on port B.")
        .def("read", [](OnLine<Thermometer> &self, int samples) {
            checkRange("samples", samples, 1, 10000);
            return self.use([samples](Thermometer &card) { return card.read(samples); });
        }, py::arg("samples") = 1, "The mean of samples readings, taken at the program's pace.")
        .def("relay", [](OnLine<Thermometer> &self, bool on) {
            self.use([on](Thermometer &card) { card.relay(on ? RelaySwitch::On : RelaySwitch::Off); });
        }, py::arg("on"), "Switches the relay on (True) or off (False).");

    cardClass<Voltmeter>(module, "Voltmeter", "The autoranging voltmeter card: the reading on port A, the range on port B.")
        .def("read", [](OnLine<Voltmeter> &self, std::optional<double> range) {
            if (range && !Voltmeter::rangeIndexOf(*range))
                throw py::value_error("the range is 1, 10, 100 or 1000 (volts at full scale)");
            return self.use([range](Voltmeter &card) { return range ? card.read(*range) : card.read(); });
        }, py::arg("range") = py::none(),
             "A reading on range (1, 10, 100 or 1000 V), or on the range it chooses: from the range of the "
             "last reading (1 V at first) down to the lowest that fits, then up while at full scale.");

    cardClass<PowerSupply>(module, "PowerSupply", "The power supply card: port A's value / 10 is the output in volts.")
        .def("set", [](OnLine<PowerSupply> &self, double volts) {
            const std::optional<int> value = supplyValue(volts);
            if (!value)
                throw py::value_error("the output is 0 to 25.5 V in steps of 0.1 V, not " + std::to_string(volts));
            self.use([value](PowerSupply &card) { card.set(*value); });
        }, py::arg("volts"), "Sets the output, 0 to 25.5 V in steps of 0.1 V.");
}
