#pragma once

#include <QString>

namespace velmora {

// One field of a layout's detail line, as the conversion to a report page reads it.
struct AlanR {
    QString KolonBaslik;                    // column caption: the heading words ending under the marker
    QString AlanAdi;                        // field name; empty: the column is skipped
    QString Alignment = QStringLiteral("Left"); // "Left" or "Right"
    QString DFormat;                        // "", "###,###", "###,###.#" .. "###,###.####"
    int GenisLik = 0;                       // marker width in characters, brackets included
    bool AltToplam = false;                 // the column is summed
};

} // namespace velmora
