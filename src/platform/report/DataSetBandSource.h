#pragma once

#include "platform/report/BandDataSource.h"

namespace velmora {
class DataSet;
}

namespace velmora::report {

// A framework dataset as a band's data. The dataset stays open and keeps its own
// master-detail links; the report only moves its cursor.
class DataSetBandSource final : public BandDataSource {
public:
    explicit DataSetBandSource(DataSet& dataSet) : m_dataSet(dataSet) {}

    int fieldCount() const override;
    QString fieldName(int index) const override;
    BandFieldKind fieldKind(int index) const override;
    QVariant value(int index) const override;
    QString displayText(int index) const override;

    void first() override;
    void next() override;
    bool eof() const override;
    int count() const override;

private:
    DataSet& m_dataSet;
};

} // namespace velmora::report
