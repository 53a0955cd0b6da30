#include "handinmessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace station {

namespace {

const QStringList Keys{QStringLiteral("lesson"), QStringLiteral("time"), QStringLiteral("kind"), QStringLiteral("content")};

bool isText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return !decoder.hasError() && !bytes.contains('\0');
}

} // namespace

QString handInExtension(HandInKind kind)
{
    return kind == HandInKind::Csv ? QStringLiteral("csv") : QStringLiteral("xlsx");
}

QByteArray handInMessage(const HandIn &handIn)
{
    const QJsonObject message{{Keys.at(0), handIn.lessonId},
                              {Keys.at(1), handIn.time.toString(Qt::ISODateWithMs)},
                              {Keys.at(2), handInExtension(handIn.kind)},
                              {Keys.at(3), QString::fromLatin1(handIn.content.toBase64())}};
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

std::optional<HandIn> readHandIn(const QByteArray &payload, QString &why)
{
    if (payload.size() > LargestHandInMessage) {
        why = QStringLiteral("a hand-in of %1 bytes, more than the %2 the class takes").arg(payload.size()).arg(LargestHandInMessage);
        return std::nullopt;
    }
    const QJsonObject message = QJsonDocument::fromJson(payload).object();
    for (const QString &key : message.keys()) {
        if (!Keys.contains(key)) {
            why = QStringLiteral("a hand-in with the unknown key '%1'").arg(key.left(64));
            return std::nullopt;
        }
    }
    for (const QString &key : Keys) {
        if (!message.value(key).isString()) {
            why = QStringLiteral("a hand-in without its %1").arg(key);
            return std::nullopt;
        }
    }
    HandIn handIn;
    handIn.lessonId = message.value(Keys.at(0)).toString().left(64);
    handIn.time = QDateTime::fromString(message.value(Keys.at(1)).toString(), Qt::ISODateWithMs);
    if (!handIn.time.isValid()) {
        why = QStringLiteral("a hand-in whose time is none");
        return std::nullopt;
    }
    const QString kind = message.value(Keys.at(2)).toString();
    if (kind != handInExtension(HandInKind::Workbook) && kind != handInExtension(HandInKind::Csv)) {
        why = QStringLiteral("a hand-in of the unknown kind '%1'").arg(kind.left(16));
        return std::nullopt;
    }
    handIn.kind = kind == handInExtension(HandInKind::Csv) ? HandInKind::Csv : HandInKind::Workbook;
    const auto decoded = QByteArray::fromBase64Encoding(message.value(Keys.at(3)).toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) {
        why = QStringLiteral("a hand-in whose content is not base64");
        return std::nullopt;
    }
    handIn.content = decoded.decoded;
    if (handIn.kind == HandInKind::Workbook ? !handIn.content.startsWith("PK\x03\x04") : !isText(handIn.content)) {
        why = handIn.kind == HandInKind::Workbook ? QStringLiteral("a hand-in workbook that is no workbook")
                                                  : QStringLiteral("a hand-in CSV that is not text");
        return std::nullopt;
    }
    return handIn;
}

} // namespace station
