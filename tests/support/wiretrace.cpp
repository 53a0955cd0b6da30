/*
 * Keeps only entries that parse whole as integers, in trace order: "4 P600000 123" gives 4, 123.
 */
#include "wiretrace.h"

namespace station::test {

QList<int> WireTrace::bytes() const
{
    QList<int> values;
    for (const QString &entry : m_entries) {
        bool ok = false;
        const int value = entry.toInt(&ok);
        if (ok)
            values << value;
    }
    return values;
}

} // namespace station::test
