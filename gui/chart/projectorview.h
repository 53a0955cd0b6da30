#pragma once

#include <QString>
#include <QTimer>
#include <QMainWindow>

#include <functional>
#include <optional>

class QLabel;

namespace station {

// What the projector shows: a reading, and what it is ("ultima lettura", "cursore A").
struct ProjectedReading
{
    qint64 at = 0; // ms since the epoch
    double value = 0;
    QString what;
};

// The window "Proiettore": one reading in digits large enough to read from the back of a
// classroom, with its unit and its time; the digits grow with the window. It asks its source
// several times a second, so that it follows a live chart (paused or not) and its cursor. A main
// window, so that assistive technology meets it as a frame.
class ProjectorView : public QMainWindow
{
    Q_OBJECT

public:
    using Source = std::function<std::optional<ProjectedReading>()>;

    ProjectorView(const QString &valueTitle, Source source, QWidget *parent = nullptr);

    static constexpr int FollowMs = 250;

    // Asks the source again and shows what it gives.
    void refresh();
    QString valueText() const;
    QString unit() const { return m_unit; }
    QString captionText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitDigits();

    Source m_source;
    QString m_unit;
    QLabel *m_value = nullptr;
    QLabel *m_caption = nullptr;
    QTimer m_follow;
};

} // namespace station
