#pragma once

#include <QStringList>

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

} // namespace velmora::test
