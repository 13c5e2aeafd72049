#pragma once

#include "platform/report/DesignEditing.h"
#include "platform/report/PreparedReport.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmora {
class PropertyGrid;
}

namespace velmora::report {

class BandDataSource;
class Report;
class ReportNode;
class ReportPreview;
class ReportRegistry;

// The design editor, modal on a design: a tree of its pages, bands and objects; bands of every
// kind and text, picture, line and shape objects added and removed; a property grid; the
// variables; paper, orientation and margins; the host's functions; a live preview over the
// bound data, prepared again after every change. Arrow keys move the chosen object a pixel (with Shift ten). Saving writes the
// design file whole or not at all, or hands the design to the host; "Aç" opens another design
// file and "Farklı Kaydet" saves under a new name, each choice starting in its own folder.
// Scripts are kept as they are.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    ReportDesigner(Report& design, const ReportRegistry* registry = nullptr, QWidget* parent = nullptr);
    ~ReportDesigner() override;

    // The data the live preview runs over, by data link name; the caller keeps the sources.
    void setDataSource(const QString& name, BandDataSource* source);
    // Where "Kaydet" saves: a design file, or the host's handler (which raises to refuse).
    void setFileName(const QString& path) { m_fileName = path; }
    void setSaveHandler(std::function<void(const QByteArray& design)> handler) { m_saveHandler = std::move(handler); }
    QString fileName() const { return m_fileName; }
    // The folders the open and the save-as choices start in.
    void setFolders(const QString& openFolder, const QString& saveFolder);
    // Asks a file name in a folder (save: a name to write, else one to read); empty when
    // cancelled. By default the file dialogs.
    void setFileAsker(std::function<QString(bool save, const QString& folder, const QString& filter)> asker);

    // What the buttons and the table do; tests call them as the user would.
    ReportNode* current() const;
    void select(ReportNode* node);
    ReportBand* addBand(BandKind kind);
    ReportNode* addObject(NodeKind kind);
    bool removeCurrent();
    // An empty text when the value is taken, else the reason (also shown under the table).
    QString setProperty(DesignEditing::Property property, const QString& value);
    QString setVariable(const QString& name, const QString& value);
    // Saves; false, with the reason shown, when the design could not be saved. With neither a
    // file nor a handler it saves as a new file.
    bool save();
    // A design file chosen in the open folder replaces the design; false when cancelled or
    // unreadable (the design then stays as it was).
    bool openDesign();
    // Saves into a file chosen in the save folder (".fr3" added to a name without extension);
    // later saves without a host's handler go there. False when cancelled or not written.
    bool saveAs();
    // Prepares the design over the bound data into the preview; false, with the error in the
    // preview's message, when an expression does not parse or the data cannot be read.
    bool refreshPreview();

    const PreparedReport& previewReport() const { return m_prepared; }
    QString message() const;
    QString previewError() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The tree would take the arrow keys for itself; while an object is chosen they move it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTree();
    QTreeWidgetItem* addTreeItem(QTreeWidgetItem* parent, ReportNode& node);
    void showProperties();
    void showPage();
    void showVariables();
    void applyPage();
    void propertyEdited(QTreeWidgetItem* row);
    void variableEdited(int row, int column);
    void say(const QString& text);
    bool moveByKey(QKeyEvent* event);
    ReportPage* currentPage() const;

    Report& m_design;
    const ReportRegistry* m_registry;
    DesignEditing m_editing;
    QHash<QString, BandDataSource*> m_sources;
    QString m_fileName;
    std::function<void(const QByteArray&)> m_saveHandler;
    QString m_openFolder;
    QString m_saveFolder;
    std::function<QString(bool, const QString&, const QString&)> m_askFile;
    PreparedReport m_prepared;
    bool m_filling = false;

    QTreeWidget* m_tree;
    PropertyGrid* m_properties;
    QTableWidget* m_variables;
    QListWidget* m_functions;
    QComboBox* m_paper;
    QComboBox* m_orientation;
    QDoubleSpinBox* m_margins[4];
    QLabel* m_message;
    QLabel* m_previewError;
    ReportPreview* m_preview;
};

} // namespace velmora::report
