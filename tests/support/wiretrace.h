#pragma once

#include <QString>
#include <QStringList>

namespace station::test {

// Every byte sent and every pause, in order: "0 255 4 123 P600000"; notes such as a read sent
// again after a second without its reply ("2 R1000 2").
class WireTrace
{
public:
    void addByte(int value) { m_entries << QString::number(value); }
    void addPause(long long count) { m_entries << QStringLiteral("P%1").arg(count); }
    void addNote(const QString &note) { m_entries << note; }
    QString text() const { return m_entries.join(QLatin1Char(' ')); }
    QStringList entries() const { return m_entries; }
    // The bytes only, without pauses and notes.
    QList<int> bytes() const;
    void clear() { m_entries.clear(); }

private:
    QStringList m_entries;
};

} // namespace station::test
