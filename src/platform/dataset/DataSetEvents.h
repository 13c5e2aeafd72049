#pragma once

#include <functional>

namespace velmora {

class AppError;
class DataSet;

// Handlers a form or module attaches, as it attaches event handlers to a dataset. Each runs
// where the base class's matching do...() step runs (see DataSet's protected hooks).
struct DataSetEvents {
    using Handler = std::function<void(DataSet&)>;
    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeInsert, afterInsert, beforeEdit, afterEdit;
    Handler beforePost, afterPost, beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete, beforeScroll, afterScroll;
    Handler onNewRecord;
    // A post failed after beforePost (a required field or the write): true abandons the post
    // silently (SilentAbort), the row staying in edit or insert; false lets the error pass.
    std::function<bool(DataSet&, const AppError&)> onPostError;
    // Fills the calculated fields of each row as it is read or posted.
    Handler onCalcFields;
    // When set and the dataset is filtered, a row is visible when this returns true.
    std::function<bool(DataSet&)> filterRecord;
    // Reading in batches: after each part that came from the event loop, and at the end.
    Handler onFetchProgress;
};

} // namespace velmora
