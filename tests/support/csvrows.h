#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace station::test {

// The rows of a record written with commas and CR LF and no quoted fields, its header first;
// none when the file cannot be read.
inline QList<QStringList> csvRows(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        rows << line.split(QLatin1Char(','));
    return rows;
}

} // namespace station::test
