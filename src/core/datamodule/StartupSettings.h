#pragma once

#include <QString>

namespace velmora {

class SlowStatementLog;

// The settings the standard data module's start-up reads into the program's switches, in the
// order of the start (each group reads rows the ones before it may have created), with the
// rows seeded that other parts read later.
namespace StartupSettings {

// Reads a key only so that its row exists with its default.
void seed(const QString& section, const QString& key, const QString& defaultValue);
// Output type, Excel colours, bold texts, the settings trace; true when the user menus go by
// the network user's name rather than the computer's.
bool readFirstGroup();
// The local currency's code and the base currency; the code's DOVIZ row is added when
// missing. A failure leaves the start going on without the seed.
void seedLocalCurrency();
// Rights, the settings cache, list sizes, form names, report and MDI switches.
void readSecondGroup();
// The slow-statement log's switch and threshold (3 seconds where it is no number), bold lists.
void readThirdGroup(SlowStatementLog& slow);

} // namespace StartupSettings
} // namespace velmora
