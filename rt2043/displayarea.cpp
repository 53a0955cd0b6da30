/*
 * Lets the user choose a digit and then send it to the card as a segment code. A click on a digit
 * highlights its picture, shows its segments and stores the code in the shared Rt2043State,
 * without writing to the port. Only clickCommand2 sends the stored code, through LampBank.
 */
#include "displayarea.h"

#include "lampbank.h"
#include "numbertext.h"
#include "picturebox.h"
#include "dialogs.h"
#include "textbox.h"
#include "stationshell.h"

#include <QLineEdit>

#include <algorithm>

namespace station {

DisplayArea::DisplayArea(StationShell &shell, Rt2043State &state, LampBank &lamps, DisplayControls controls)
    : m_shell(shell), m_state(state), m_lamps(lamps), m_controls(controls)
{
}

void DisplayArea::clickDigit(int number)
{
    // Clears the earlier highlight first, so that a single picture stays highlighted.
    resetdispl();
    m_state.currentValue = number;
    showPicture(m_controls.digits.at(static_cast<size_t>(number)), segmentTable().at(static_cast<size_t>(number)).highlightedPicture);
    display(m_state.currentValue);
}

void DisplayArea::resetdispl()
{
    // From the decimal point down to the digit 0.
    for (int row = DecimalPoint; row >= 0; --row)
        showPicture(m_controls.digits.at(static_cast<size_t>(row)), segmentTable().at(static_cast<size_t>(row)).plainPicture);
}

void DisplayArea::display(int valore)
{
    m_lamps.showLegend();
    const SegmentRow &row = segmentTable().at(static_cast<size_t>(valore));
    showTextFromStart(m_controls.Text4, row.segmentText);
    // Kept for clickCommand2, which sends this code and not the number of the digit.
    m_state.segmentCode = row.segmentCode;
    showTextFromStart(m_controls.Text1, numberText(m_state.segmentCode));
    m_lamps.lampade(m_state.segmentCode);
}

void DisplayArea::clickImage14()
{
    PictureBox *point = m_controls.digits.at(DecimalPoint);
    showPicture(point, QStringLiteral("displayrG.jpg"));
    showPicture(m_controls.Image14, QStringLiteral("displaypD.jpg"));
    m_shell.messageBox(QStringLiteral("Non attivo serve per") + LineBreak + QStringLiteral("mostrare i segmenti"),
                       MessageStyle::Ok, QStringLiteral("info"));
    // The message box has been answered by now, so the pictures that marked the point during the
    // message go back to plain. The stored segment code is untouched.
    showPicture(m_controls.Image14, QStringLiteral("display8.jpg"));
    showPicture(point, segmentTable().at(DecimalPoint).plainPicture);
}

void DisplayArea::clickCommand2()
{
    // A running light show tests this flag before its next step and then ends.
    m_state.stopFlag = StopFlag::Raised;
    const int code = m_state.segmentCode;
    m_lamps.sendShown(code);
    const auto &rows = segmentTable();
    // Finds the digit again from its code; the first matching row wins. Row 7 is reported as the
    // number 7, the decimal point's row as ".", and a code that is in no row as a JSON null.
    const auto row = std::find_if(rows.begin(), rows.end(), [code](const SegmentRow &r) { return r.segmentCode == code; });
    const QJsonValue digit = row == rows.end() ? QJsonValue()
        : row - rows.begin() == DecimalPoint  ? QJsonValue(QStringLiteral("."))
                                               : QJsonValue(int(row - rows.begin()));
    m_shell.tellOperation({{QStringLiteral("digit"), digit}, {QStringLiteral("segments"), code}});
}

} // namespace station
