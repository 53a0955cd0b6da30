"""The cards of the interface board as objects, over the board link the Station programs use."""

from types import TracebackType
from typing import List, Optional, Type, TypeVar, Union

DEFAULT_TIMEOUT: float

Device = Union[str, int]
_Card = TypeVar("_Card", bound="_OnLine")

class LineError(OSError):
    """A fault of the line to the board; the message names the device and the cause."""

class PortAbsent(LineError, FileNotFoundError):
    """The device does not exist."""

class PortBusy(LineError):
    """Another program has the device open."""

class PortNotPermitted(LineError, PermissionError):
    """The user may not open the device (usually: not in dialout)."""

class NotASerialPort(LineError):
    """The path is no serial port."""

class LineLost(LineError):
    """The device closed or was unplugged."""

class NoReply(LineError, TimeoutError):
    """The board did not answer a read in time."""

def record_columns(program: str) -> List[str]:
    """The header of the program's --record CSV (rt2045 or rt2047): with record_row() a script writes a recording that station-records and the viewer take."""

class Temperature:
    """A temperature: the mean of samples readings."""
    @property
    def celsius(self) -> float: ...
    @property
    def fahrenheit(self) -> float: ...
    @property
    def kelvin(self) -> float: ...
    @property
    def byte(self) -> int:
        """The byte of the last reading (128 + 2 x degrees)."""
    @property
    def samples(self) -> int: ...
    def record_row(self, seconds: float) -> List[str]:
        """The row rt2045's --record writes for this reading taken now (thermometer mode), seconds after the start, under record_columns("rt2045")."""
    def __float__(self) -> float: ...

class Voltage:
    """A reading of the voltmeter on the range it was taken in."""
    @property
    def volts(self) -> float:
        """Volts; at full scale, a lower bound (see overrange)."""
    @property
    def range_v(self) -> float:
        """The range, in volts at full scale: 1, 10, 100 or 1000."""
    @property
    def byte(self) -> int:
        """The card's byte: 0 to 255 of the full scale."""
    @property
    def overrange(self) -> bool:
        """At or beyond full scale of the range."""
    def record_row(self, seconds: float) -> List[str]:
        """The row rt2047's --record writes for this reading taken now, seconds after the start, under record_columns("rt2047")."""
    def __float__(self) -> float: ...

class _OnLine:
    def __init__(self, device: Device, timeout: float = ...) -> None:
        """Opens the line at 2400 baud, 8N1. device is a path such as "/dev/ttyUSB0", or the port
        number 1 or 2 as the programs map it (STATION_COM1, STATION_COM2). A read not answered
        within timeout seconds raises NoReply."""
    @property
    def device(self) -> str:
        """The device, as messages name it."""
    def close(self) -> None:
        """Closes the line; the object cannot be used after."""
    def __enter__(self: _Card) -> _Card: ...
    def __exit__(self, kind: Optional[Type[BaseException]], value: Optional[BaseException],
                 traceback: Optional[TracebackType]) -> None: ...

class DigitalIO(_OnLine):
    """The digital I/O card: eight LEDs on port A, eight switches on port B."""
    def write(self, value: int) -> None:
        """Lights the LEDs with value, 0 to 255."""
    def read(self) -> int:
        """The eight switches as a value, 0 to 255; the LEDs stay as they are."""

class Lamps(_OnLine):
    """The lamp and display card: eight outputs on port A, a seven-segment digit among them."""
    def lamps(self, value: int) -> None:
        """Lights the lamps with value, 0 to 255."""
    def digit(self, digit: int, point: bool = False) -> None:
        """Shows digit, 0 to 9, with the decimal point if point."""
    def show(self, number: int) -> None:
        """Runs light show number (1 to 10, F1 to F10) once, then puts the outputs off."""

class Thermometer(_OnLine):
    """The thermometer and thermostat card: the sensor on port A, the relay on port B."""
    def read(self, samples: int = 1) -> Temperature:
        """The mean of samples readings, taken at the program's pace."""
    def relay(self, on: bool) -> None:
        """Switches the relay on (True) or off (False)."""

class Voltmeter(_OnLine):
    """The autoranging voltmeter card: the reading on port A, the range on port B."""
    def read(self, range: Optional[float] = None) -> Voltage:
        """A reading on range (1, 10, 100 or 1000 V), or on the range it chooses: from the range of
        the last reading (1 V at first) down to the lowest that fits, then up while at full scale."""

class PowerSupply(_OnLine):
    """The power supply card: port A's value / 10 is the output in volts."""
    def set(self, volts: float) -> None:
        """Sets the output, 0 to 25.5 V in steps of 0.1 V."""
