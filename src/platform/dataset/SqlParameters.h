#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// A statement with named parameters (":NAME") turned into one with positional "?" markers.
// Text inside quotes, square brackets and comments is left alone, and "::" is not a marker.
struct PositionalSql {
    QString sql;
    QStringList names; // one entry per "?", in order
};

PositionalSql toPositionalParameters(const QString& sql);

} // namespace velmora
