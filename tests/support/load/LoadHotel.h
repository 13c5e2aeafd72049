#pragma once

#include <QString>

namespace velmora {
class TVelmoraDB;
}

namespace velmora::test {

// A hotel for the exchange under load, on a database that has the embedded schema: the
// extensions 101 to 140 in rooms of the same numbers, each room with an in-house guest, the
// telephone department "07", and the minibar products 01 to 09, all of revenue group "MB".
// Every call and wake-up report of these extensions is posted, and every minibar record
// makes one check and one folio charge.
namespace LoadHotel {

constexpr int FirstRoom = 101;
constexpr int Rooms = 40;

// Writes the hotel on db and adds the tables and columns the main window adds at its first
// show (the standard data module must exist). Raises AppError.
void seed(TVelmoraDB& db);

// The history of a busy hotel: rows calls in SANTRAL and as many charges in FOLYOISL, spread
// over the year before the program date, or all on the program date itself when onProgramDate
// (the worst case for the look-ups of the day), in one transaction. Raises std::runtime_error.
void addHistory(TVelmoraDB& db, int rows, bool onProgramDate = false);

} // namespace LoadHotel
} // namespace velmora::test
