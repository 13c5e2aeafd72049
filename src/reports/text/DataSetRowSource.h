#pragma once

#include "platform/dataset/FieldKind.h"
#include "reports/text/ReportRowSource.h"

namespace velmora {

class DataSet;

// The report kind of a dataset field kind.
ReportFieldKind reportFieldKindOf(FieldKind kind);

// A framework dataset read by the report output: its fields (hidden ones say so), its
// current row and its cursor. The dataset stays the caller's and must be open.
class DataSetRowSource : public ReportRowSource {
public:
    explicit DataSetRowSource(DataSet& dataSet) : m_dataSet(dataSet) {}

    DataSet& dataSet() const { return m_dataSet; }

    int fieldCount() const override;
    QString fieldName(int index) const override;
    ReportFieldKind fieldKind(int index) const override;
    bool fieldIsCurrency(int index) const override;
    bool fieldVisible(int index) const override;
    QVariant value(int index) const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant bookmark() const override;
    void gotoBookmark(const QVariant& bookmark) override;

private:
    DataSet& m_dataSet;
};

} // namespace velmora
