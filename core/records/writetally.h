#pragma once

#include <QSet>
#include <QString>

#include <functional>

namespace station {

// What went into a record and what was lost: each cause of a loss is told to the alert once,
// and the counts go into the summary at the end.
class WriteTally
{
public:
    void setAlert(std::function<void(const QString &)> alert) { m_alert = std::move(alert); }

    void written(int count = 1) { m_written += count; }
    // count units lost, for the cause why.
    void lost(const QString &why, int count = 1);

    int writtenCount() const { return m_written; }
    int lostCount() const { return m_lost; }
    // ", 3 lost; first failure: disco pieno", or nothing when none was lost.
    QString lossText() const;

private:
    int m_written = 0;
    int m_lost = 0;
    QString m_firstFailure;
    QSet<QString> m_told;
    std::function<void(const QString &)> m_alert;
};

} // namespace station
