#pragma once

class QCoreApplication;

namespace station {

// Loads Qt's Italian texts (the standard buttons, the command line's "Utilizzo:" and "Opzioni:")
// into the application, whatever the desktop's language. Gives false when the translation file is
// absent.
bool installItalianTranslation(QCoreApplication &application);

} // namespace station
