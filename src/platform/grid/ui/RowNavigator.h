#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace velmora {

class DataSet;

// The navigator under a grid: first, previous, next and last row, and the info text, in
// whose format "[RecordIndex]" and "[RecordCount]" stand for the current row's number and
// the number of rows.
class RowNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Step { First, Prior, Next, Last };

    explicit RowNavigator(QWidget* parent = nullptr);

    void setDataSet(DataSet* dataSet);
    void setInfoFormat(const QString& format);
    const QString& infoFormat() const { return m_format; }
    void setButtonsVisible(bool visible);
    bool buttonsVisible() const { return m_buttonsVisible; }
    QToolButton* button(Step step) const;
    QString infoText() const;
    // Shows the current row again and enables the buttons that can move.
    void refresh();

signals:
    void errorShown(const QString& message);

private:
    void move(Step step);

    DataSet* m_dataSet = nullptr;
    QString m_format = QStringLiteral("Kayıt [RecordIndex] / [RecordCount]");
    QToolButton* m_buttons[4] = {};
    QLabel* m_info = nullptr;
    bool m_buttonsVisible = false;
};

} // namespace velmora
