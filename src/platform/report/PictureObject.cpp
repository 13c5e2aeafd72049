/*
 * Keeps a picture's bytes as hexadecimal text in a design attribute; a file is read into a local
 * buffer first, so a failed read leaves the attribute alone.
 */
#include "platform/report/PictureObject.h"

#include "platform/report/PictureFile.h"

namespace velmora::report {

QByteArray PictureObject::imageData() const
{
    return QByteArray::fromHex(attribute(QStringLiteral("Picture.Data")).toLatin1());
}

void PictureObject::setImageData(const QByteArray& data)
{
    setAttribute(QStringLiteral("Picture.Data"), QString::fromLatin1(data.toHex().toUpper()));
}

bool PictureObject::loadFile(const QString& path, QString* why)
{
    QByteArray data;
    QString reason;
    switch (PictureFile::read(path, &data, &reason)) {
    case PictureFile::Outcome::Read:
        setImageData(data);
        return true;
    case PictureFile::Outcome::Missing:
        // PictureFile::read gives no reason for a missing file, only for a refused one.
        reason = QStringLiteral("dosya yok");
        break;
    case PictureFile::Outcome::Refused:
        break;
    }
    if (why)
        *why = reason;
    return false;
}

} // namespace velmora::report
