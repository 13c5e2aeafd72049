#pragma once

#include "platform/report/BandDataSource.h"

namespace velmora {

class ReportRowSource;

// A text report's rows as a band's data, so the layout conversion and the designs run over
// the same rows the text engine reads. The rows stay the caller's.
class RowSourceBandAdapter final : public report::BandDataSource {
public:
    explicit RowSourceBandAdapter(ReportRowSource& rows) : m_rows(rows) {}

    int fieldCount() const override;
    QString fieldName(int index) const override;
    report::BandFieldKind fieldKind(int index) const override;
    QVariant value(int index) const override;
    QString displayText(int index) const override;

    void first() override;
    void next() override;
    bool eof() const override;
    // Counted once by a walk over the rows; the cursor is put back where it stood.
    int count() const override;

private:
    ReportRowSource& m_rows;
    mutable int m_count = -1;
};

} // namespace velmora
