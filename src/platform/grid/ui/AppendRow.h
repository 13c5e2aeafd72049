#pragma once

#include <QString>
#include <QWidget>

class QKeyEvent;

namespace velmora {

// The fixed row above a grid's rows that starts a new row: a click, Enter or F2 appends one,
// and so does a typed key, which then goes on to the new row's editor.
class AppendRow : public QWidget {
    Q_OBJECT
public:
    explicit AppendRow(QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    QSize sizeHint() const override;

signals:
    // typed: the key that started the row, null for a click, Enter or F2.
    void activated(QKeyEvent* typed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_text;
};

} // namespace velmora
