#include "platform/IniFile.h"

#include "platform/FileWriter.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace velmora {
namespace {

// Whether the folder takes new files, as the file system judges this process; true where
// that cannot be told.
bool folderTakesNewFiles(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno != EACCES && errno != EPERM && errno != EROFS;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Blanks only: Windows keeps other white space (a no-break space) in names and values.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Names compare as Windows compares them: both sides upper-cased character by character,
// so "ı" and "i" both match "I".
bool sameName(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i) != b.at(i) && a.at(i).toUpper() != b.at(i).toUpper())
            return false;
    }
    return true;
}

// A hash that two names share when sameName() holds for them: of each character upper-cased
// on its own (a whole-string upper-casing may change the length: "ß" -> "SS").
quint32 nameHash(const QString& name)
{
    quint32 hash = 2166136261u;
    for (const QChar c : name) {
        hash ^= c.toUpper().unicode();
        hash *= 16777619u;
    }
    return hash;
}

// The names in their order, each kept at its first spelling, found in linear time: each name is
// looked for among those kept through a table of their hashes, open addressed in one block. The
// hashes are made first, so that the table's slot of a name a few ahead can be fetched into the
// cache while one is looked for: the table of a large section is larger than the cache.
QStringList distinctNames(const std::vector<const QString*>& names)
{
    struct Slot {
        quint32 hash = 0;
        qint32 index = -1;
    };
    size_t size = 16;
    while (size < names.size() * 2)
        size *= 2;
    const size_t mask = size - 1;
    std::vector<Slot> table(size);
    std::vector<quint32> hashes(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        hashes[i] = nameHash(*names[i]);
    constexpr size_t Ahead = 8;
    QStringList kept;
    kept.reserve(qsizetype(names.size()));
    for (size_t n = 0; n < names.size(); ++n) {
        if (n + Ahead < names.size())
            __builtin_prefetch(&table[hashes[n + Ahead] & mask]);
        for (size_t i = hashes[n] & mask;; i = (i + 1) & mask) {
            Slot& slot = table[i];
            if (slot.index < 0) {
                slot = Slot{hashes[n], qint32(kept.size())};
                kept << *names[n];
                break;
            }
            if (slot.hash == hashes[n] && sameName(kept.at(slot.index), *names[n]))
                break;
        }
    }
    return kept;
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// A value holding a line break is written in double quotes with "\\", "\r" and "\n" for the
// backslash, CR and LF, so that it stays one line of the file and cannot start a key or
// section of its own.
QString escapedValue(const QString& value)
{
    if (std::none_of(value.begin(), value.end(), isLineBreak))
        return value;
    QString text = QStringLiteral("\"");
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            text += QLatin1String("\\\\");
        else if (c == QLatin1Char('\r'))
            text += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            text += QLatin1String("\\n");
        else
            text += c;
    }
    return text + QLatin1Char('"');
}

// The inside of a quoted value written by escapedValue: it holds an escaped line break and
// no backslash outside the three escapes. Anything else is not escaped text.
bool unescape(const QString& quoted, QString* value)
{
    QString out;
    bool lineBreak = false;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        const QChar c = quoted.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i == quoted.size())
            return false;
        const QChar next = quoted.at(i);
        if (next == QLatin1Char('\\')) {
            out += next;
        } else if (next == QLatin1Char('r') || next == QLatin1Char('n')) {
            out += next == QLatin1Char('r') ? QLatin1Char('\r') : QLatin1Char('\n');
            lineBreak = true;
        } else {
            return false;
        }
    }
    if (!lineBreak)
        return false;
    *value = out;
    return true;
}

// A value as Windows hands it out: blanks around it dropped, then one pair of matching
// quotes around the whole value; a value escaped by escapedValue gets its line breaks back.
QString readableValue(const QString& stored)
{
    QString value = trimBlanks(stored);
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first) {
            value = value.mid(1, value.size() - 2);
            QString unescaped;
            if (first == QLatin1Char('"') && unescape(value, &unescaped))
                return unescaped;
        }
    }
    return value;
}

// Section and key names are one line: a line break in one becomes a blank.
QString oneLineName(QString name)
{
    for (QChar& c : name) {
        if (isLineBreak(c))
            c = QLatin1Char(' ');
    }
    return name;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    reload();
}

bool IniFile::exists() const
{
    return QFileInfo::exists(m_path);
}

bool IniFile::reload()
{
    m_preamble.clear();
    m_sections.clear();
    m_encoding = CodePage::TextEncoding::Cp1254;
    m_lineEnd = QStringLiteral("\r\n");
    m_lastLineEnded = true;
    m_unread = false;
    if (!QFileInfo::exists(m_path))
        return true;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_unread = true;
        return false;
    }
    const QByteArray bytes = file.readAll();
    const QString text = CodePage::decodeFileText(bytes, &m_encoding);
    // Written back with the line ends it came with: CR LF unless its first line ends in LF
    // alone, or CR alone in a file without any LF.
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    if (firstBreak < 0 && text.contains(QLatin1Char('\r')))
        m_lineEnd = QStringLiteral("\r");
    else
        m_lineEnd = firstBreak > 0 && text.at(firstBreak - 1) != QLatin1Char('\r') ? QStringLiteral("\n")
                                                                                : QStringLiteral("\r\n");
    m_lastLineEnded = text.isEmpty() || text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    parse(text);
    return true;
}

void IniFile::parse(const QString& text)
{
    // A line ends at the next LF; where no LF follows, at the next CR (as Windows reads them).
    // The next LF is looked for once, not again for every CR line before it, so a file of CR
    // lines alone reads in linear time.
    QStringList lines;
    qsizetype nextLf = text.indexOf(QLatin1Char('\n'));
    for (qsizetype start = 0; start < text.size();) {
        if (nextLf >= 0 && nextLf < start)
            nextLf = text.indexOf(QLatin1Char('\n'), start);
        qsizetype end = nextLf;
        if (end < 0)
            end = text.indexOf(QLatin1Char('\r'), start);
        if (end < 0)
            end = text.size();
        lines.append(text.mid(start, end - start));
        start = end + 1;
    }
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = trimBlanks(line);
        if (trimmed.startsWith(QLatin1Char('['))) {
            qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            if (close < 0)
                close = trimmed.size();
            m_sections.push_back(Section{trimBlanks(trimmed.mid(1, close - 1)), line, {}});
            continue;
        }
        Entry entry{QString(), QString(), line};
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!m_sections.empty() && equals > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            entry.key = trimBlanks(line.left(equals));
            entry.value = line.mid(equals + 1);
        }
        (m_sections.empty() ? m_preamble : m_sections.back().entries).push_back(std::move(entry));
    }
}

IniFile IniFile::fromText(const QString& text)
{
    IniFile ini{QString()};
    ini.parse(text);
    return ini;
}

QString IniFile::text(bool blankLineAfterSections) const
{
    QString text;
    auto addLine = [this, &text](const QString& line) {
        text += line;
        text += m_lineEnd;
    };
    for (const Entry& entry : m_preamble)
        addLine(entry.raw);
    for (const Section& section : m_sections) {
        addLine(section.header.isEmpty() ? QLatin1Char('[') + section.name + QLatin1Char(']') : section.header);
        for (const Entry& entry : section.entries)
            addLine(entry.raw);
        if (blankLineAfterSections)
            addLine(QString());
    }
    if (!m_lastLineEnded && text.endsWith(m_lineEnd))
        text.chop(m_lineEnd.size());
    return text;
}

bool IniFile::save() const
{
    // What is in memory is not the file: saving it would put it in place of keys never read.
    if (m_unread)
        return false;
    const QString text = this->text();

    // A failed write or sync keeps the old file: a full disk never empties it.
    const QByteArray bytes = CodePage::encodeText(text, m_encoding);
    QString error;
    if (FileWriter::replaceFile(m_path, bytes, true, &error))
        return true;
    const QFileInfo info(m_path);
    if (!info.exists() || folderTakesNewFiles(info.absolutePath()))
        return false;
    // A writable file in a folder that takes no new files is written where it stands. Room for
    // what the text grows by is set aside first, so a full disk leaves the old text, never the
    // new text's head over the old one's length.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    FileWriter& writer = FileWriter::current();
    return writer.reserve(file, bytes.size() - file.size()) && writer.write(file, bytes) && file.resize(bytes.size())
        && writer.sync(file);
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    const QString wanted = trimBlanks(name);
    auto found = std::find_if(m_sections.begin(), m_sections.end(),
                              [&](const Section& s) { return sameName(s.name, wanted); });
    return found == m_sections.end() ? nullptr : &*found;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    return const_cast<IniFile*>(this)->findSection(name);
}

const IniFile::Entry* IniFile::findEntry(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    const QString wanted = trimBlanks(key);
    auto found = std::find_if(s->entries.begin(), s->entries.end(),
                              [&](const Entry& e) { return !e.key.isEmpty() && sameName(e.key, wanted); });
    return found == s->entries.end() ? nullptr : &*found;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Entry* entry = findEntry(section, key);
    return entry ? readableValue(entry->value) : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    // As GetPrivateProfileInt: an optional sign and the leading digits; text after them is ignored.
    const Entry* entry = findEntry(section, key);
    if (!entry)
        return defaultValue;
    const QString value = readableValue(entry->value);
    qsizetype i = 0;
    bool negative = false;
    if (i < value.size() && (value.at(i) == QLatin1Char('-') || value.at(i) == QLatin1Char('+')))
        negative = value.at(i++) == QLatin1Char('-');
    const qsizetype firstDigit = i;
    qint64 number = 0;
    for (; i < value.size() && value.at(i).isDigit() && value.at(i).unicode() < 0x80; ++i)
        number = std::min<qint64>(number * 10 + (value.at(i).unicode() - '0'), qint64(INT_MAX) + 1);
    if (i == firstDigit)
        return defaultValue;
    if (negative)
        return int(-number);
    return int(std::min<qint64>(number, INT_MAX));
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString stored = escapedValue(value);
    if (auto* entry = const_cast<Entry*>(findEntry(oneLineName(section), oneLineName(key)))) {
        entry->value = stored;
        entry->raw = entry->key + QLatin1Char('=') + stored;
        return;
    }
    const QString sectionName = trimBlanks(oneLineName(section));
    const QString keyName = trimBlanks(oneLineName(key));
    Section* s = findSection(sectionName);
    if (!s) {
        m_sections.push_back(Section{sectionName, QString(), {}});
        s = &m_sections.back();
    }
    // After the section's last key (or its last comment), before the blank lines that
    // separate it from the next section.
    auto& entries = s->entries;
    auto lastKey = std::find_if(entries.rbegin(), entries.rend(), [](const Entry& e) { return !e.key.isEmpty(); });
    if (lastKey == entries.rend())
        lastKey = std::find_if(entries.rbegin(), entries.rend(), [](const Entry& e) { return !trimBlanks(e.raw).isEmpty(); });
    entries.insert(lastKey.base(), Entry{keyName, stored, keyName + QLatin1Char('=') + stored});
    m_lastLineEnded = true;
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findEntry(section, key) != nullptr;
}

QStringList IniFile::sections() const
{
    std::vector<const QString*> names;
    names.reserve(m_sections.size());
    for (const Section& s : m_sections)
        names.push_back(&s.name);
    return distinctNames(names);
}

QStringList IniFile::keys(const QString& section) const
{
    std::vector<const QString*> names;
    if (const Section* s = findSection(section)) {
        names.reserve(s->entries.size());
        for (const Entry& e : s->entries) {
            if (!e.key.isEmpty())
                names.push_back(&e.key);
        }
    }
    return distinctNames(names);
}

void IniFile::eraseKey(const QString& section, const QString& key)
{
    if (const Entry* entry = findEntry(section, key)) {
        auto& entries = findSection(section)->entries;
        entries.erase(entries.begin() + (entry - entries.data()));
    }
}

void IniFile::eraseSection(const QString& section)
{
    const QString wanted = trimBlanks(section);
    std::erase_if(m_sections, [&](const Section& s) { return sameName(s.name, wanted); });
}

} // namespace velmora
