#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

// A map from text to text whose keys compare as TCustomEqualityComparer says (a to z without
// regard to case). Entries keep the order they were added in; nothing is removed but by
// clear().
class TextDictionary {
public:
    bool contains(const QString& key) const;
    // The value of key; no value when the key is absent.
    std::optional<QString> value(const QString& key) const;
    // Adds key -> value unless the key is present; whether it was added.
    bool add(const QString& key, const QString& value);
    // Adds or replaces.
    void set(const QString& key, const QString& value);
    // The key of the first entry, in the order added, whose value equals value exactly.
    std::optional<QString> keyOfValue(const QString& value) const;
    void clear();
    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    struct Key {
        QString text;
        bool operator==(const Key& other) const;
    };
    friend size_t qHash(const Key& key, size_t seed);

    std::vector<std::pair<QString, QString>> m_entries;
    QHash<Key, qsizetype> m_index;
};

} // namespace velmora
