#pragma once

#include "platform/report/BandDataSource.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace velmora {

// A detail query's rows following the master's current row, as the master and index fields
// of a detail query do: read once from the detail's source, then, on each first(), only the
// rows whose detail fields equal the master's fields. Without field names every row follows.
class DetailRows final : public report::BandDataSource {
public:
    // master gives the source whose current row is followed (null: none bound).
    DetailRows(report::BandDataSource& detail, std::function<report::BandDataSource*()> master,
               QStringList masterFields, QStringList detailFields);

    int fieldCount() const override { return m_names.size(); }
    QString fieldName(int index) const override { return m_names.value(index); }
    report::BandFieldKind fieldKind(int index) const override { return m_kinds.value(index); }
    QVariant value(int index) const override;
    QString displayText(int index) const override;
    void first() override;
    void next() override;
    bool eof() const override { return m_at >= m_matching.size(); }
    int count() const override { return m_matching.size(); }

private:
    struct Row {
        QVector<QVariant> values;
        QStringList texts;
    };
    void read();
    bool follows(const Row& row, report::BandDataSource* master) const;

    report::BandDataSource& m_detail;
    std::function<report::BandDataSource*()> m_master;
    QStringList m_masterFields;
    QStringList m_detailFields;
    bool m_read = false;
    QStringList m_names;
    QVector<report::BandFieldKind> m_kinds;
    QVector<Row> m_rows;
    QVector<int> m_matching;
    int m_at = 0;
};

} // namespace velmora
