#pragma once

#include <QDateTime>
#include <QString>

namespace station {

// A time as a record's row or a class message gives it, in ISO 8601; invalid when it is none.
// The programs' own form is read without the general parser, which is most of the cost of a row.
QDateTime stampTime(const QString &field);

} // namespace station
