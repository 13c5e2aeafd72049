#pragma once

namespace velmora {

class DataSet;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// Where a dataset stands: its state, and whether the cursor has run into either end. The
// dataset keeps it; the parts that move over or edit its rows change it as they go.
struct DataSetStatus {
    DataSetState state = DataSetState::Inactive;
    bool bof = true;
    bool eof = true;
};

// What a part asks the dataset to do at a point of its work: a hook (see DataSet's event
// order), posting a pending edit, or its details reading again for a new current row.
enum class DataSetStep {
    BeforeInsert, AfterInsert, NewRecord, BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel,
    AfterCancel, BeforeDelete, AfterDelete, BeforeScroll, AfterScroll, PostPending, DetailsFollow
};

// Raises when the dataset is not open.
void checkActive(const DataSet& dataSet);

} // namespace velmora
