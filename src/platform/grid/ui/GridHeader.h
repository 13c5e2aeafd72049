#pragma once

#include <QHeaderView>

namespace velmora {

// The titles over a grid's columns, or the row indicators beside its rows. Its size is that
// of its largest caption (the most lines over columns, the longest beside rows) measured
// alone, where the header measured up to two hundred captions on each change of its columns
// or rows.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

    QSize sizeHint() const override;

private:
    // The last measurement, by what it depends on.
    mutable QString m_measuredKey;
    mutable QSize m_measured;
};

} // namespace velmora
