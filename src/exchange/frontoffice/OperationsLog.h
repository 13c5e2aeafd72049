#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace velmora {

// The operations log (tab "İşlemler"): what the front-office poll and the operator's commands
// did, one row a line. The main window's list view shows it; the dispatcher saves it to the
// day's ".ccw" file and the poll moves it to the archive once it is long. Past the row cap the
// oldest rows go, so a log that nobody archives cannot grow without bound.
class OperationsLog : public QAbstractListModel {
    Q_OBJECT
public:
    // The poll archives at 350 lines every minute; the cap is only a floor under that.
    static constexpr int DefaultRowCap = 10000;

    explicit OperationsLog(int rowCap = DefaultRowCap, QObject* parent = nullptr);

    // Appends the lines at the end; a line holding line feeds becomes one row per part.
    void append(const QStringList& lines);
    void clear();
    const QStringList& lines() const { return m_lines; }
    int rowCap() const { return m_rowCap; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_lines;
    int m_rowCap;
};

} // namespace velmora
