#include "platform/report/PictureObject.h"

#include <QFile>

namespace velmora::report {

QByteArray PictureObject::imageData() const
{
    return QByteArray::fromHex(attribute(QStringLiteral("Picture.Data")).toLatin1());
}

void PictureObject::setImageData(const QByteArray& data)
{
    setAttribute(QStringLiteral("Picture.Data"), QString::fromLatin1(data.toHex().toUpper()));
}

bool PictureObject::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    setImageData(file.readAll());
    return true;
}

} // namespace velmora::report
