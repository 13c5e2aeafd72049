#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace velmora {
class TVelmoraDB;
}

namespace velmora::test {

// Every row of a query as one text, its values joined by "|": NULL as NULL, a date-time as
// "yyyy-MM-dd HH:mm:ss", anything else as its text. A failing query raises.
QStringList rowsAsText(TVelmoraDB& db, const QString& sql, const QVariantList& values = {});

} // namespace velmora::test
