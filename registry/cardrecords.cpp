#include "cardrecords.h"

#include "recordcells.h"

namespace station {

// Each record of a pass is made by the pass's own card (temperaturepass.cpp, voltpass.cpp).

QStringList recordRow(const CardReading &reading)
{
    return std::visit([](const auto &pass) { return records::rowOf(pass); }, reading);
}

ChartPoint chartPoint(const CardReading &reading)
{
    return std::visit([](const auto &pass) { return records::pointOf(pass); }, reading);
}

MessageFields messageFields(const CardReading &reading)
{
    return std::visit([](const auto &pass) { return records::fieldsOf(pass); }, reading);
}

QString tileReading(const CardReading &reading)
{
    return std::visit([](const auto &pass) { return records::tileOf(pass); }, reading);
}

const PassStamp &passStamp(const CardReading &reading)
{
    return std::visit([](const auto &pass) -> const PassStamp & { return pass.stamp; }, reading);
}

NewMean newMean(const CardReading &reading)
{
    return std::visit([](const auto &pass) { return pass.mean; }, reading);
}

} // namespace station
