#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace station {

// A zip file written whole: its entries, each a name and its bytes, in the order given.
class ZipArchive
{
public:
    void add(const QString &name, QByteArray bytes) { m_entries.append({name, std::move(bytes)}); }
    // Writes the archive to path (replacing what is there). Gives why it could not, or an empty text.
    QString write(const QString &path) const;

private:
    QList<std::pair<QString, QByteArray>> m_entries;
};

} // namespace station
