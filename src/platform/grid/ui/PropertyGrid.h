#pragma once

#include <QHash>
#include <QList>
#include <QTreeWidget>
#include <QVariant>

namespace velmora {

// A vertical property grid: one row per property, its caption on the left (82 wide) and its
// value on the right, edited in place by a text, combo, image-combo or button editor. Rows
// may have child rows and sit under categories. Every change made through an editor (or
// editValue) is reported once by valueChanged.
class PropertyGrid : public QTreeWidget {
    Q_OBJECT
public:
    enum class Editor { Text, Combo, ImageCombo, Button };
    // An entry of a combo (text only) or an image combo (its description and value).
    struct Choice {
        QString description;
        QVariant value;
    };

    explicit PropertyGrid(QWidget* parent = nullptr);
    ~PropertyGrid() override;

    // Removes every row.
    void clearRows();
    QTreeWidgetItem* addCategory(const QString& caption);
    // A row under parent (a category or row; null: at the top) with its editor and value.
    QTreeWidgetItem* addRow(const QString& caption, Editor editor, const QVariant& value = {},
                            QTreeWidgetItem* parent = nullptr, const QList<Choice>& choices = {});
    void setChoices(QTreeWidgetItem* row, const QList<Choice>& choices);
    QList<Choice> choices(QTreeWidgetItem* row) const;
    void setReadOnly(QTreeWidgetItem* row, bool readOnly);
    bool isReadOnly(QTreeWidgetItem* row) const;
    Editor editor(QTreeWidgetItem* row) const;

    // The first row of that caption, depth first; null when there is none.
    QTreeWidgetItem* row(const QString& caption) const;
    // Every row's caption, depth first (categories included).
    QStringList captions() const;
    void removeRow(QTreeWidgetItem* row);
    void removeRow(const QString& caption);
    void removeChildren(QTreeWidgetItem* row);

    // The value (an image combo's: the chosen entry's value) and the text shown.
    QVariant value(QTreeWidgetItem* row) const;
    QVariant value(const QString& caption) const;
    QString displayText(QTreeWidgetItem* row) const;
    // Sets a value without reporting it.
    void setValue(QTreeWidgetItem* row, const QVariant& value);
    // Sets a value as the user's edit does and reports it; false for a read-only or missing row.
    bool editValue(const QString& caption, const QVariant& value);
    // The model index of a row's value cell (its editor's place).
    QModelIndex valueIndex(QTreeWidgetItem* row) const { return indexFromItem(row, 1); }
    // A button row's button, as the user presses it.
    void clickButton(QTreeWidgetItem* row);

    static constexpr int kHeaderWidth = 82;

signals:
    void valueChanged(QTreeWidgetItem* row);
    void buttonClicked(QTreeWidgetItem* row);

private:
    struct RowInfo {
        Editor editor = Editor::Text;
        QList<Choice> choices;
        QVariant value;
        bool readOnly = false;
        bool category = false;
    };
    friend class PropertyGridDelegate;
    void forget(QTreeWidgetItem* item);
    void showValue(QTreeWidgetItem* row);
    void commit(QTreeWidgetItem* row, const QVariant& value);
    QHash<QTreeWidgetItem*, RowInfo> m_rows;
};

} // namespace velmora
