#pragma once

#include "reports/text/ReportRowSource.h"

#include <QList>
#include <QVariant>
#include <vector>

namespace velmora {

// Rows held in memory: the result of a query read to its end, or rows built by hand.
class MemoryRowSource : public ReportRowSource {
public:
    struct Field {
        QString name;
        ReportFieldKind kind = ReportFieldKind::Text;
        bool currency = false;
        bool visible = true;
    };

    MemoryRowSource() = default;
    explicit MemoryRowSource(std::vector<Field> fields) : m_fields(std::move(fields)) {}

    void addField(const QString& name, ReportFieldKind kind, bool currency = false);
    void setFieldVisible(int index, bool visible) { m_fields.at(size_t(index)).visible = visible; }
    // One value per field, in field order; missing trailing values are NULL.
    void addRow(QList<QVariant> values);
    void clear(); // no fields, no rows
    int rowCount() const { return int(m_rows.size()); }

    int fieldCount() const override { return int(m_fields.size()); }
    QString fieldName(int index) const override;
    ReportFieldKind fieldKind(int index) const override;
    bool fieldIsCurrency(int index) const override;
    bool fieldVisible(int index) const override;
    QVariant value(int index) const override;
    void first() override { m_row = 0; }
    void next() override;
    bool eof() const override { return m_row >= int(m_rows.size()); }
    QVariant bookmark() const override { return m_row; }
    void gotoBookmark(const QVariant& bookmark) override { m_row = bookmark.toInt(); }

private:
    std::vector<Field> m_fields;
    std::vector<QList<QVariant>> m_rows;
    int m_row = 0;
};

} // namespace velmora
