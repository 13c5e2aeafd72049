#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

// Resident memory of this process in MB, from /proc (0 where it cannot be read).
inline double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
}
