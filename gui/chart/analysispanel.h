#pragma once

#include "analysisfigures.h"

#include <QMap>
#include <QWidget>

class QFormLayout;
class QLineEdit;

namespace station {

// The figures of the analysis beside the chart, each in a read-only field that the keyboard
// reaches (Tab) and a screen reader reads: its caption as its name, the figure as its text.
class AnalysisPanel : public QWidget
{
    Q_OBJECT

public:
    explicit AnalysisPanel(QWidget *parent = nullptr);

    void showFigures(const AnalysisFigures &figures);
    // A field by its object name ("cursoreA", "media", "pendenza"...).
    QString text(const QString &field) const;

private:
    // spoken: the name a screen reader says, when the caption alone is not enough.
    QLineEdit *addField(QFormLayout *form, const QString &name, const QString &caption, const QString &spoken = {});
    void setText(const QString &field, const QString &text);

    QMap<QString, QLineEdit *> m_fields;
};

} // namespace station
