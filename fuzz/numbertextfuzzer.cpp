// The number texts: any typed text is read without fault, and any double written reads back.
#include "numbertext.h"

#include "fuzzinput.h"

#include <QLocale>

#include <cmath>
#include <cstring>

using station::fuzz::require;

namespace {

// The largest numbers round up past the largest double when written with fifteen digits.
constexpr double RoundsBeyondRange = 1.797693134862315e308;

void writeAndReadBack(double value)
{
    const QString text = station::numberText(value);
    // Plain decimal text: a sign, digits and at most one separator, never an exponent.
    const QChar separator = QLocale().decimalPoint().at(0);
    require(!text.isEmpty() && text.count(separator) <= 1);
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        require(c.isDigit() || c == separator || (at == 0 && c == QLatin1Char('-')));
    }
    if (!std::isfinite(value))
        return;
    QString typed = text;
    typed.replace(separator, QLatin1Char('.'));
    const std::optional<double> back = station::leadingNumber(typed);
    require(back.has_value());
    if (!std::isfinite(*back)) {
        require(std::fabs(value) >= RoundsBeyondRange && std::signbit(*back) == std::signbit(value));
        return;
    }
    // Fifteen significant digits; the smallest numbers may lose theirs to the fixed notation.
    if (std::fabs(value) >= 1e-290)
        require(std::fabs(*back - value) <= std::fabs(value) * 1e-14);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<double> read =
        station::leadingNumber(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (read) {
        require(!std::isnan(*read));
        writeAndReadBack(*read);
    }
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        writeAndReadBack(raw);
    }
    return 0;
}
