# The Debian package: cpack -G DEB in a Release build (./station package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME station)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Station developers")
set(CPACK_PACKAGE_CONTACT "Station developers <station@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programs for the cards of a modular serial interface board")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Station developers <station@example.org>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the fonts the windows are laid out
# for, the platform plugins that open a window, and qtbase_it.qm for the standard buttons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins, qt6-translations-l10n")
# The Wayland platform plugin: on a Wayland desktop the windows are native with it, and under
# XWayland without it, so it is recommended (installed by default) rather than required on X11.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Python module imports only into the python3 it was built for; the programs need no Python.
if(STATION_MODULE_PYTHON_VERSION)
  string(REPLACE "." ";" python_version "${STATION_MODULE_PYTHON_VERSION}")
  list(GET python_version 0 python_major)
  list(GET python_version 1 python_minor)
  math(EXPR python_next "${python_minor} + 1")
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS
         ", python3 (>= ${python_major}.${python_minor}~), python3 (<< ${python_major}.${python_next})")
endif()
# The extended description; CPack puts the summary above it and indents every line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Station is a suite of five desktop programs, each of which drives one card of
a modular interface board on a serial port (2400 baud, 8N1): digital I/O
(rt2041), lamps and a seven-segment display (rt2043), thermometer and
thermostat (rt2045), autoranging voltmeter (rt2047) and power supply (rt2049).
Their windows are in Italian.

The package also holds station-board, a virtual interface board on a
pseudo-terminal; station-ports, which lists the serial devices and the
STATION_COM1 or STATION_COM2 setting that makes a program use each one;
station-cli, which drives the cards from a shell or a script; station-scpi,
which serves a card as a SCPI instrument on TCP for PyVISA and other
instrument tools; and the Python module station, which drives them from
Python.")

include(CPack)
