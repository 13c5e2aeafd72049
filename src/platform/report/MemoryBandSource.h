#pragma once

#include "platform/report/BandDataSource.h"

#include <QVector>

#include <vector>

namespace velmora::report {

// Rows held in memory: for hosts that compute their rows, and for tests.
class MemoryBandSource final : public BandDataSource {
public:
    void addField(const QString& name, BandFieldKind kind);
    void addRow(const QVector<QVariant>& values); // in the fields' order

    int fieldCount() const override { return static_cast<int>(m_names.size()); }
    QString fieldName(int index) const override { return m_names.at(index); }
    BandFieldKind fieldKind(int index) const override { return m_kinds.at(index); }
    QVariant value(int index) const override;

    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= count(); }
    int count() const override { return static_cast<int>(m_rows.size()); }

private:
    QVector<QString> m_names;
    QVector<BandFieldKind> m_kinds;
    std::vector<QVector<QVariant>> m_rows;
    int m_row = 0;
};

} // namespace velmora::report
