#pragma once

#include <QJsonObject>
#include <QString>

namespace station {

enum class MessageKind { State, Reading, Event };

// Anyone who may publish under a station's name may send anything: why a message of the program
// does not fit what the program sends (a field missing, of another type, out of its range, too
// long), or empty when it fits. Fields the window does not use are not looked at.
QString messageProblem(const QString &program, MessageKind kind, const QJsonObject &message);

// Whether the program is one of the class's.
bool isClassProgram(const QString &program);

} // namespace station
