#pragma once

#include "link/qtserialline.h"
#include "qtdialogs.h"
#include "qtplatform.h"

#include <QApplication>

namespace station {

// main() of every program: the real seams, the window, the event loop.
template <typename Window>
int runProgram(int argc, char **argv)
{
    QApplication application(argc, argv);
    QtSerialLine line;
    QtDialogs dialogs;
    QtPlatform platform;
    Window window(Seams{line, dialogs, platform});
    dialogs.setParentWindow(&window);
    window.show();
    return application.exec();
}

} // namespace station
