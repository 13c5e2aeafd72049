#pragma once

#include <QString>
#include <QtGlobal>

namespace velmora {

// The comparer of the dictionary maps: texts are equal when they are the same text, or both
// are non-empty and equal ignoring the case of the letters a to z only (Turkish and other
// letters keep their case). The hash fits it: Bob Jenkins' hash, seed 0, over the UTF-16 bytes
// of the text upper-cased in a to z.
class TCustomEqualityComparer {
public:
    static bool Equals(const QString& left, const QString& right);
    static int GetHashCode(const QString& value);
};

// Bob Jenkins' lookup3 hash ("hashlittle") of length bytes.
quint32 BobJenkinsHash(const void* data, qsizetype length, quint32 seed);

} // namespace velmora
