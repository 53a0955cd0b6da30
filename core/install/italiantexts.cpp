#include "italiantexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace station {

bool installItalianTranslation(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace station
