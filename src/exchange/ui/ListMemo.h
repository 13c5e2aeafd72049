#pragma once

#include <QListView>
#include <QString>

#include <functional>

namespace velmora {

class ListMemoModel;

// A read-only memo over a list kept elsewhere (the dispatcher's frame and day lists): it
// holds no copy of the lines and asks for the visible ones only, so a long day's lists cost
// the window nothing. Without a source it shows nothing.
class ListMemo : public QListView {
    Q_OBJECT
public:
    explicit ListMemo(QWidget* parent = nullptr);
    ~ListMemo() override;

    // The list: its number of lines and the line at an index.
    void setSource(std::function<qsizetype()> count, std::function<QString(qsizetype)> line);

    // The list changed: lines added at its end (the view follows them when it showed the
    // end), lines added at its top, or anything else.
    void linesAppended();
    void linesPrepended();
    void linesChanged();

    bool isReadOnly() const { return true; }
    // The lines joined by line feeds, as a memo's text reads.
    QString toPlainText() const;

private:
    ListMemoModel* m_model;
};

} // namespace velmora
