#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

namespace station {

// The hand-ins of the class, as the stations publish them: each kept in the record folder's
// "consegne" as STATION-PROGRAM-YYYYMMDD-HHMMSS.xlsx (or .csv), never over another file, never
// through a link; who has handed in for which lesson.
class HandInBox : public QObject
{
    Q_OBJECT

public:
    // folder: the teacher's record folder; empty: the hand-ins are not kept, and that is told.
    explicit HandInBox(QString folder, QObject *parent = nullptr);

    // Takes one message of station/NAME/PROGRAM/handin; false for another topic.
    bool take(const QByteArray &topic, const QByteArray &payload);
    // The stations (NAME (PROGRAM)) that handed in for the lesson, sorted.
    QStringList handedIn(const QString &lessonId) const;
    // Told once for each station and cause: a hand-in refused or not kept.
    void setFailureAlert(std::function<void(const QString &)> alert) { m_alert = std::move(alert); }

signals:
    // A hand-in was kept: the station, its program, the file.
    void received(const QString &station, const QString &program, const QString &file);

private:
    void fail(const QString &key, const QString &text);
    // The file the content is kept in, or empty with why.
    QString keep(const QByteArray &content, const QString &name, QString &why);

    QString m_folder;
    QMap<QString, QStringList> m_handedIn; // lesson id -> stations
    QMap<QString, QString> m_told;
    std::function<void(const QString &)> m_alert;
};

} // namespace station
