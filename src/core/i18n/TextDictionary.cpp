/*
 * Keeps the entries in a vector in the order added, with a hash index from key to position. Both
 * are changed together by add and clear. Since single entries are not removed, a position in the
 * index stays valid until clear.
 */
#include "core/i18n/TextDictionary.h"

#include "core/i18n/TCustomEqualityComparer.h"

namespace velmora {

bool TextDictionary::Key::operator==(const Key& other) const
{
    return TCustomEqualityComparer::Equals(text, other.text);
}

size_t qHash(const TextDictionary::Key& key, size_t seed)
{
    return ::qHash(TCustomEqualityComparer::GetHashCode(key.text), seed);
}

bool TextDictionary::contains(const QString& key) const
{
    return m_index.contains(Key{key});
}

std::optional<QString> TextDictionary::value(const QString& key) const
{
    const auto found = m_index.constFind(Key{key});
    if (found == m_index.cend())
        return std::nullopt;
    return m_entries[size_t(*found)].second;
}

bool TextDictionary::add(const QString& key, const QString& value)
{
    if (m_index.contains(Key{key}))
        return false;
    // The size before the append is the position of the new entry, so this line has to come first.
    m_index.insert(Key{key}, qsizetype(m_entries.size()));
    m_entries.emplace_back(key, value);
    return true;
}

void TextDictionary::set(const QString& key, const QString& value)
{
    // A known key keeps its first spelling and place: setting "save" over "SAVE" changes only the
    // value.
    const auto found = m_index.constFind(Key{key});
    if (found == m_index.cend())
        add(key, value);
    else
        m_entries[size_t(*found)].second = value;
}

std::optional<QString> TextDictionary::keyOfValue(const QString& value) const
{
    // The index covers keys only, so this walks the entries one by one.
    for (const auto& [key, translation] : m_entries) {
        if (translation == value)
            return key;
    }
    return std::nullopt;
}

void TextDictionary::clear()
{
    m_entries.clear();
    m_index.clear();
}

} // namespace velmora
