#pragma once

#include "cardrecords.h"

#include <QJsonValue>

#include <optional>

// The pieces each card's record is made of, for the registry's own files: the texts of a row's
// cells and of a message's values, and the tables that write a pass into them and read it back.
namespace station::records {

// A number as a row writes it: up to 15 significant digits and the point.
QString cell(double value);
QString optionalCell(const std::optional<double> &value);
QString secondsCell(double seconds);
// The message carries a number as its row writes it, so that the class's record of it is the
// station's own; a cell left empty is null.
QJsonValue written(const QString &cellText);
// A field of a message as text: a number with as few digits as give it back, none for null.
QString textOf(const QJsonValue &value);
std::optional<double> optionalNumber(const QString &text);
std::optional<double> optionalNumber(const QJsonValue &value);
// A number in the user's separators, as a tile shows it.
QString decimal(double value);

// A row's cells of a pass and a pass of a row's cells, one column each.
template<typename Pass>
struct Column
{
    QString header;
    QString (*write)(const Pass &pass);
    void (*read)(Pass &pass, const QString &cell);
};

template<typename Pass>
QStringList headersOf(const QList<Column<Pass>> &columns)
{
    QStringList headers;
    for (const Column<Pass> &column : columns)
        headers << column.header;
    return headers;
}

template<typename Pass>
QStringList rowOf(const QList<Column<Pass>> &columns, const Pass &pass)
{
    QStringList row;
    row.reserve(columns.size());
    for (const Column<Pass> &column : columns)
        row << column.write(pass);
    return row;
}

template<typename Pass>
Pass passOfRow(const QList<Column<Pass>> &columns, const QStringList &row)
{
    Pass pass;
    for (qsizetype at = 0; at < columns.size(); ++at)
        columns.at(at).read(pass, row.value(at));
    return pass;
}

// A message's field of a pass and a pass of a message's field, one key each, with its unit.
template<typename Pass>
struct Key
{
    MessageKey name;
    QJsonValue (*write)(const Pass &pass);
    void (*read)(Pass &pass, const QJsonValue &value);
};

template<typename Pass>
QList<Key<Pass>> stampKeys()
{
    return {{{QStringLiteral("time"), QString()}, [](const Pass &p) { return QJsonValue(p.stamp.localTime); },
             [](Pass &p, const QJsonValue &v) { p.stamp.localTime = textOf(v); }},
            {{QStringLiteral("seconds"), QStringLiteral("s")},
             [](const Pass &p) { return written(secondsCell(p.stamp.seconds)); },
             [](Pass &p, const QJsonValue &v) { p.stamp.seconds = v.toDouble(); }}};
}

template<typename Pass>
MessageFields fieldsOf(const QList<Key<Pass>> &keys, const Pass &pass)
{
    MessageFields fields;
    for (const Key<Pass> &key : keys)
        fields.append({key.name.key, key.write(pass)});
    return fields;
}

template<typename Pass>
Pass passOfMessage(const QList<Key<Pass>> &keys, const QJsonObject &message)
{
    Pass pass;
    for (const Key<Pass> &key : keys)
        key.read(pass, message.value(key.name.key));
    return pass;
}

template<typename Pass>
QList<MessageKey> namesOf(const QList<Key<Pass>> &keys)
{
    QList<MessageKey> names;
    for (const Key<Pass> &key : keys)
        names << key.name;
    return names;
}

// Each pass's own row, point, message and tile text, which cardrecords.cpp dispatches to.
QStringList rowOf(const TemperaturePass &pass);
QStringList rowOf(const VoltPass &pass);
ChartPoint pointOf(const TemperaturePass &pass);
ChartPoint pointOf(const VoltPass &pass);
MessageFields fieldsOf(const TemperaturePass &pass);
MessageFields fieldsOf(const VoltPass &pass);
QString tileOf(const TemperaturePass &pass);
QString tileOf(const VoltPass &pass);

} // namespace station::records
