#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>

namespace velmora {

// Text comparison as SQL Server's Turkish_CI_AS collation does it: case-insensitive with the
// Turkish letter pairs (i/İ and ı/I are two different letters), accents significant, trailing
// blanks ignored, letters in Turkish alphabetical order (C < Ç < D, I < İ, ...).
namespace TurkishCollation {

// Works out the per-unit tables every comparison reads, where the first comparison would
// (a connection registering the collation calls it, so no first filter or sort pays it).
void prepare();
// Upper case with the Turkish rules: i -> İ, ı -> I.
QString foldCase(QStringView text);
// <0, 0, >0 as a sorts before, equal to, or after b.
int compare(QStringView a, QStringView b);
// The same order over UTF-8 bytes as SQLite hands them over, a malformed sequence read as
// SQLite's own conversion to UTF-16 reads it.
int compareUtf8(const char* a, int lengthA, const char* b, int lengthB);
// A key whose byte order is this order over UTF-8 text (memcmp: <0, 0, >0 as compareUtf8),
// so SQLite can group and sort by it without calling back for every pair of rows.
QByteArray sortKeyUtf8(const char* text, int length);
// SQL Server's LIKE under this collation: % any run, _ one character, [abc] [a-c] [^abc] sets;
// escape (when not null) makes the next pattern character literal.
bool like(QStringView pattern, QStringView text, QChar escape = QChar());

// A LIKE pattern read once, for a statement that matches it against every row.
class LikePattern {
public:
    LikePattern(QStringView pattern, QChar escape);
    ~LikePattern();
    LikePattern(const LikePattern&) = delete;
    LikePattern& operator=(const LikePattern&) = delete;

    QChar escape() const { return m_escape; }
    bool matches(QStringView text) const;

private:
    struct Steps;
    QChar m_escape;
    std::unique_ptr<const Steps> m_steps;
};

} // namespace TurkishCollation
} // namespace velmora
