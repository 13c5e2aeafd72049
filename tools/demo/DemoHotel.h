#pragma once

#include <QString>

namespace velmora {
class TVelmoraDB;
}

namespace velmora::demo {

// The small hotel of the demonstration, matched to the records the DS200 stand-in generates
// (extensions 101 to 140): rooms 101 to 140, each with its extension; an in-house guest in
// every room but each third one, so that calls and minibar sales of empty rooms show too
// (a call stays unposted, a sale goes to the follow-up room's folio); the telephone and
// minibar departments with their revenue groups; a tariff by dialled prefix, used for
// pricing; and the minibar products 01 to 09.
namespace DemoHotel {

constexpr int FirstRoom = 101;
constexpr int Rooms = 40;

// Whether the room of this number has a guest in the demonstration.
bool occupied(int room);

// Writes the hotel through the program's data layer, in one transaction, when the database
// has no room and no extension yet; otherwise leaves it as it is. True when it wrote.
// The tariff table is made as the program makes it when its list is first opened. Raises
// AppError (the transaction rolled back).
bool seed(TVelmoraDB& db);

} // namespace DemoHotel
} // namespace velmora::demo
