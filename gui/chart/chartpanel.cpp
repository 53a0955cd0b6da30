// What the chart window shows beside the chart: the choice of runs and the analysis panel.
#include "chartwindow.h"

#include "analysispanel.h"
#include "analysistext.h"
#include "chartanalysis.h"
#include "exploringview.h"

#include <QComboBox>
#include <QFormLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace station {

QWidget *ChartWindow::makeSidePanel(const QString &valueTitle)
{
    auto *side = new QWidget(this);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);

    m_runChoices = new QWidget(side);
    auto *runs = new QFormLayout(m_runChoices);
    runs->setContentsMargins(0, 0, 0, 0);
    m_runChoice = new QComboBox(m_runChoices);
    m_runChoice->setObjectName(QStringLiteral("analisiDi"));
    m_runChoice->setAccessibleName(QStringLiteral("Registrazione dei cursori e delle statistiche"));
    m_runChoice->addItem(QStringLiteral("lettura"));
    m_runTimeChoice = new QComboBox(m_runChoices);
    m_runTimeChoice->setObjectName(QStringLiteral("tempo"));
    m_runTimeChoice->setAccessibleName(QStringLiteral("Tempo delle registrazioni"));
    m_runTimeChoice->addItem(QStringLiteral("all'ora del giorno"));
    m_runTimeChoice->addItem(QStringLiteral("dall'inizio"));
    runs->addRow(QStringLiteral("Analisi di:"), m_runChoice);
    runs->addRow(QStringLiteral("Tempo:"), m_runTimeChoice);
    // Shown once the viewer adds a run beside the window's own.
    m_runChoices->hide();
    connect(m_runChoice, &QComboBox::activated, this, &ChartWindow::chooseRun);
    connect(m_runTimeChoice, &QComboBox::activated, this,
            [this](int index) { setRunTime(index == 0 ? RunTime::Clock : RunTime::FromStart); });
    layout->addWidget(m_runChoices);

    m_panel = new AnalysisPanel(side);
    m_analysis = new ChartAnalysis(m_chart, m_view, m_time, m_valueAxis, unitOfTitle(valueTitle));
    m_analysis->setNoteReadings(readingsOf(0));
    m_analysis->setReadings(readingsOf(0));
    connect(m_analysis, &ChartAnalysis::figuresChanged, this, [this] { m_panel->showFigures(m_analysis->figures()); });
    connect(m_analysis, &ChartAnalysis::noteAsked, this, &ChartWindow::askNote);
    m_view->setToolTip(QStringLiteral(
        "Clic: cursore A; Maiusc+clic: cursore B; trascina un cursore per spostarlo.\n"
        "Tasti A e B: porta o sceglie un cursore; frecce: una lettura, con Maiusc dieci; "
        "Home, Fine: la prima, l'ultima lettura; Canc: toglie il cursore, Esc: tutti e due; N: una nota."));
    // The panel scrolls where the window is made small for a small screen.
    auto *area = new QScrollArea(side);
    area->setObjectName(QStringLiteral("areaAnalisi"));
    area->setWidget(m_panel);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setMinimumHeight(0);
    side->setFixedWidth(m_panel->width() + area->verticalScrollBar()->sizeHint().width());
    layout->addWidget(area, 1);
    return side;
}

} // namespace station
