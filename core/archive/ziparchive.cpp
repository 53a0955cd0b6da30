#include "ziparchive.h"

#include <QFile>

#include <zip.h>

namespace station {

namespace {

QString errorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

} // namespace

QString ZipArchive::write(const QString &path) const
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString why = errorText(&error);
        zip_error_fini(&error);
        return QStringLiteral("cannot write %1: %2").arg(path, why);
    }
    for (const auto &[name, bytes] : m_entries) {
        // The bytes stay ours until zip_close has written them.
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            const QString why = errorText(zip_get_error(archive));
            zip_discard(archive);
            return QStringLiteral("cannot write %1: %2").arg(path, why);
        }
    }
    if (zip_close(archive) < 0) {
        const QString why = errorText(zip_get_error(archive));
        zip_discard(archive);
        return QStringLiteral("cannot write %1: %2").arg(path, why);
    }
    return {};
}

} // namespace station
