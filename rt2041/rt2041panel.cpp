#include "rt2041panel.h"

#include "bytebits.h"
#include "numbertext.h"
#include "picturebox.h"
#include "dialogs.h"
#include "textbox.h"
#include "stationshell.h"
#include "platform.h"

#include <QLineEdit>
#include <QScrollBar>

namespace station {

namespace {


// The folder files of one LED row.
struct LedPictures
{
    QString lit;
    QString dark;
};

const LedPictures PreviewLeds{QStringLiteral("led-c.jpg"), QStringLiteral("led-n.jpg")};
const LedPictures CardLeds{QStringLiteral("ledc1.jpg"), QStringLiteral("ledb1.jpg")};

void showLeds(const LedRow &row, QLineEdit *binary, int numero, const LedPictures &pictures)
{
    const ByteBits bits(numero);
    for (int i = 1; i <= 8; ++i)
        showPicture(row.at(static_cast<size_t>(i - 1)), bits.flag(i) == 1 ? pictures.lit : pictures.dark);
    showTextFromStart(binary, binaryText(bits, BitOrder::LsbFirst));
}

bool inByteRange(double value)
{
    return value >= 0 && value <= 255;
}

} // namespace

Rt2041Panel::Rt2041Panel(StationShell &shell, Rt2041Controls controls) : m_shell(shell), m_controls(controls)
{
}

void Rt2041Panel::changeHScroll1()
{
    showTextFromStart(m_controls.Text3, QString::number(m_controls.HScroll1->value()));
    gestbinled();
}

void Rt2041Panel::gestbinled()
{
    ledb(static_cast<int>(roundHalfEven(leadingNumber(m_controls.Text3->text()).value_or(0))));
}

void Rt2041Panel::ledb(int numero)
{
    showLeds(m_controls.previewRow, m_controls.Text4, numero, PreviewLeds);
}

void Rt2041Panel::lampade(int numero)
{
    showLeds(m_controls.cardRow, m_controls.Text1, numero, CardLeds);
}

void Rt2041Panel::outputTest()
{
    BoardLink &link = m_shell.link();
    link.apri_linea();
    link.setDirection(Port::A, AllOutput);
    double value = leadingNumber(m_controls.Text3->text()).value_or(0);
    if (!inByteRange(value)) {
        const std::optional<double> chosen = askForValidValue();
        if (!chosen)
            return;
        value = *chosen;
    }
    const int written = static_cast<int>(roundHalfEven(value));
    link.write(Port::A, written);
    m_shell.tellOperation({{QStringLiteral("write_a"), written}});
    link.busyPause(CardPause);
}

std::optional<double> Rt2041Panel::askForValidValue()
{
    const QString prompt = QStringLiteral("Inserisci un numero tra 0 e 255") + LineBreak
        + QStringLiteral("il massimo numero decimale per 8 bit è 255");
    for (;;) {
        if (m_shell.messageBox(QStringLiteral("Hai inserito un numero errato"), MessageStyle::YesNoStop,
                               QStringLiteral("Attenzione"), QStringLiteral("demo.hlp"), 1000)
            != Answer::Yes)
            return std::nullopt;
        const QString entry = m_shell.askInput(prompt, QStringLiteral("Inserisci numero"), QStringLiteral("1"));
        // Cancel gives the empty text: the user gives up, and nothing more is sent.
        if (entry.isEmpty())
            return std::nullopt;
        m_controls.Text3->setText(entry);
        // A text without a number is no valid entry, unlike a typed 0.
        const std::optional<double> value = leadingNumber(entry);
        if (value && inByteRange(*value))
            return *value;
    }
}

void Rt2041Panel::inOutTest()
{
    BoardLink &link = m_shell.link();
    link.apri_linea();
    link.setDirection(Port::B, AllInput);
    link.setDirection(Port::A, AllOutput);
    const int switches = link.read(Port::B);
    showTextFromStart(m_controls.Text2, QString::number(switches));
    lampade(switches);
    link.write(Port::A, switches);
    m_shell.tellOperation({{QStringLiteral("read_b"), switches}, {QStringLiteral("write_a"), switches}});
    link.busyPause(CardPause);
}

} // namespace station
