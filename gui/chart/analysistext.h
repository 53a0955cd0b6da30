#pragma once

#include <QString>

#include <optional>

namespace station {

// The figures of the analysis as the window writes them: in the user's number settings (the
// decimal comma in Italian), without group separators, "—" where a figure has no meaning.

inline constexpr char16_t NoFigure[] = u"—";

// The unit in a chart's value title, "temperatura (°C)" -> "°C".
QString unitOfTitle(const QString &valueTitle);
// A figure to about six significant digits, as a plain decimal.
QString figureText(std::optional<double> value, int significant = 6);
// A figure and its unit.
QString quantityText(std::optional<double> value, const QString &unit);
// The wall-clock time of a moment with its milliseconds, "08:55:08,911".
QString clockText(qint64 msecsSinceEpoch);
// A moment on a run's time from zero, "125,250 s".
QString secondsText(double seconds);
// A slope per second and per minute: "0,1 °C/s (6 °C/min)".
QString slopeText(std::optional<double> perSecond, const QString &unit);

} // namespace station
