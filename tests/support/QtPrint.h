#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable Qt texts in test failure messages. Every test file gets this header first (the
// test areas force-include it), so one printer serves every test program.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << "{";
    for (const QString& s : list)
        *out << " \"" << s.toStdString() << '"';
    *out << " }";
}
