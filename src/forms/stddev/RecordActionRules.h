#pragma once

#include "forms/stddev/FormRights.h"

namespace velmora {

// The page a standard list form shows.
enum class StdDevPage { List, Record, Detail };

// What the enabled rules of the record actions look at.
struct RecordActionInputs {
    FormRights rights;
    bool hasRow = false;       // the list dataset has at least one row
    bool allowsInsert = true;  // the list dataset takes new rows
    bool allowsModify = true;  // ... changes of its rows
    bool allowsDelete = true;  // ... deletions
    bool browsing = true;      // the list dataset is neither editing nor inserting
    bool atBeginning = true;   // the list dataset stands on its first row (or has none)
    bool atEnd = true;         // ... on its last row
    bool batchUpdates = false; // changes are cached and sent together
    StdDevPage page = StdDevPage::List;
    bool recordGridVisible = false; // the record page shows its grid
};

// Which record actions are enabled.
struct RecordActionStates {
    bool ekle = false, yenile = false, sil = false, cogalt = false, sec = false, kaydet = false;
    bool ilkKayit = false, onceki = false, sonraki = false, sonKayit = false, detay = false;
};

class RecordActionRules {
public:
    static RecordActionStates compute(const RecordActionInputs& in);
};

} // namespace velmora
