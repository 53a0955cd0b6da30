#include "handinbox.h"

#include "brokersettings.h"
#include "handinmessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace station {

namespace {

constexpr char HandInFolder[] = "consegne";

} // namespace

HandInBox::HandInBox(QString folder, QObject *parent) : QObject(parent), m_folder(std::move(folder))
{
}

bool HandInBox::take(const QByteArray &topic, const QByteArray &payload)
{
    const QList<QByteArray> parts = topic.split('/');
    if (parts.size() != 4 || parts.at(0) != "station" || parts.at(3) != "handin")
        return false;
    const QString station = QString::fromUtf8(parts.at(1));
    const QString program = QString::fromUtf8(parts.at(2));
    const QString key = QStringLiteral("%1 (%2)").arg(station, program);
    if (payload.isEmpty())
        return true; // a hand-in taken back
    if (!stationNameProblem(station).isEmpty() || !stationNameProblem(program).isEmpty()) {
        fail(key, QStringLiteral("Una consegna da un nome che non è una postazione: lasciata fuori."));
        return true;
    }
    QString why;
    const std::optional<HandIn> handIn = readHandIn(payload, why);
    if (!handIn) {
        fail(key, QStringLiteral("La consegna di %1 è rifiutata: %2").arg(key, why));
        return true;
    }
    if (m_folder.isEmpty()) {
        fail(QString(), QStringLiteral("Arrivano consegne, ma non c'è una cartella delle registrazioni in cui "
                                       "tenerle: avvia con --record-dir CARTELLA (o record-folder nelle "
                                       "impostazioni). Il broker le tiene finché non arrivano."));
        return true;
    }
    const QString name = QStringLiteral("%1-%2-%3.%4")
                             .arg(station, program, handIn->time.toString(QStringLiteral("yyyyMMdd-HHmmss")),
                                  handInExtension(handIn->kind));
    const QString file = keep(handIn->content, name, why);
    if (file.isEmpty()) {
        fail(key, QStringLiteral("Non riesco a tenere la consegna di %1: %2").arg(key, why));
        return true;
    }
    QStringList &stations = m_handedIn[handIn->lessonId];
    if (!stations.contains(key)) {
        stations << key;
        stations.sort(Qt::CaseInsensitive);
    }
    emit received(station, program, file);
    return true;
}

QString HandInBox::keep(const QByteArray &content, const QString &name, QString &why)
{
    const QString folder = QDir(m_folder).filePath(QLatin1String(HandInFolder));
    if (QFileInfo(folder).isSymLink() || !QDir().mkpath(folder)) {
        why = QStringLiteral("la cartella %1 non si può usare (un collegamento, o non si crea)").arg(folder);
        return {};
    }
    const QFileInfo base(QDir(folder).filePath(name));
    // The same hand-in again (the broker keeps it, and gives it at every connection): kept already.
    for (int copy = 1;; ++copy) {
        const QString path = copy == 1 ? base.filePath()
                                       : QStringLiteral("%1/%2-%3.%4").arg(folder, base.completeBaseName()).arg(copy).arg(base.suffix());
        const QFileInfo info(path);
        if (info.isSymLink())
            continue;
        if (info.exists()) {
            QFile existing(path);
            if (existing.size() == content.size() && existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
                return path;
            continue;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
            why = file.errorString();
            return {};
        }
        return path;
    }
}

QStringList HandInBox::handedIn(const QString &lessonId) const
{
    return m_handedIn.value(lessonId);
}

void HandInBox::fail(const QString &key, const QString &text)
{
    if (m_told.value(key) == text)
        return;
    m_told.insert(key, text);
    if (m_alert)
        m_alert(text);
}

} // namespace station
