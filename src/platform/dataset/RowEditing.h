#pragma once

#include "platform/dataset/DataRow.h"
#include "platform/dataset/DataSetStatus.h"

#include <functional>

namespace velmora {

class DataSet;
class DataSetObservers;
class FieldBuffer;
class RowStore;
class RowWriter;

// Editing a dataset's rows: insert, edit, post, cancel and delete, each running the dataset's
// hooks in their order (see DataSet), and the changes held with cached updates.
class RowEditing {
public:
    struct Parts {
        DataSetStatus& status;
        FieldBuffer& buffer;
        RowStore& rows;
        RowWriter& writer;
        const DataSetObservers& observers;
        std::function<void(DataSetStep)> step;
        std::function<bool(const DataRow&)> visible;
    };
    RowEditing(DataSet& owner, Parts parts) : m_owner(owner), m_parts(std::move(parts)) {}

    void insert(bool append);
    void edit();
    void post();
    void cancel();
    void remove();
    // Posts a pending edit or insert.
    void checkBrowseMode();

    void applyHeld();
    void cancelHeld();
    void acceptHeld();
    void setReadValue(int fieldIndex, const QVariant& value);

private:
    void postRow();
    void toBrowse();

    DataSet& m_owner;
    Parts m_parts;
};

} // namespace velmora
