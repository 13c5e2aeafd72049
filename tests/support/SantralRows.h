#pragma once

#include <QStringList>
#include <vector>

namespace velmora {
class TVelmoraDB;
}

namespace velmora::test {

// The SANTRAL table as the embedded schema creates it (its indexes too).
QStringList santralTableStatements();
// Creates SANTRAL and fills it with `rows` calls numbered 0..rows-1 in one statement: call n
// is on extension 100 + n % 40 at 2026-12-01 00:00 less n minutes, KONTUR n % 7, FIYAT
// (n % 50) / 2, AKTARILDI n % 2.
void createSantral(TVelmoraDB& db, int rows);
// The same calls added to an existing SANTRAL.
void fillSantral(TVelmoraDB& db, int rows);
// Gives the calls ties, NULLs in ascending and descending terms, and letters that the collation
// takes as equal ("i" and "İ", "abc" and "ABC") in ICHAT, KONTUR, NOTE and TARIH.
void mixSantralOrderValues(TVelmoraDB& db);
// NO of every call in `order`, ties broken by NO in the direction of the order's last term (as
// a list read in pages completes its order by the key).
std::vector<int> santralNumbersInOrder(TVelmoraDB& db, const QString& order);

} // namespace velmora::test
