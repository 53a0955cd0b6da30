// station_picture_bench: what a scroll change of rt2041 costs in pictures, eight LEDs shown from
// the picture folder for each new value, as the program does (offscreen unless told otherwise).

#include "bytebits.h"
#include "picturebox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <array>
#include <cstdio>

using namespace station;

namespace {
constexpr int Changes = 2000;
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QWidget window;
    std::array<PictureBox *, 8> leds{};
    for (size_t i = 0; i < leds.size(); ++i) {
        leds[i] = new PictureBox(PictureBox::Role::Decoration, &window);
        leds[i]->setGeometry(static_cast<int>(i) * 40, 0, 32, 32);
    }
    window.show();
    QApplication::processEvents();

    const auto change = [&leds](int value) {
        const ByteBits bits(value);
        for (int i = 1; i <= 8; ++i)
            showPicture(leds[static_cast<size_t>(i - 1)],
                        bits.flag(i) == 1 ? QStringLiteral("ledc1.jpg") : QStringLiteral("ledb1.jpg"));
        QApplication::processEvents(); // the repaint of the change
    };
    change(0);
    QElapsedTimer wall;
    wall.start();
    for (int i = 1; i <= Changes; ++i)
        change(i % 256);
    std::printf("station_picture_bench: one change of eight LED pictures, with its repaint: %.1f us\n",
                double(wall.nsecsElapsed()) / 1e3 / Changes);
    return 0;
}
