#pragma once

#include <QString>

#include <functional>
#include <memory>

class QApplication;

namespace station {

// Told why no display platform starts (platformFailure). It may end the process its own way;
// when it returns, the process ends with status 1.
using StartFailure = std::function<void(const QString &reason)>;

// Constructs the QApplication. A display platform that cannot start goes to failure instead of
// Qt's abort; Qt's messages from a start that succeeds go on to the usual handler.
std::unique_ptr<QApplication> startWindowApplication(int &argc, char **argv, StartFailure failure);

} // namespace station
