#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace velmora {

class GridView;
class TVlmReportDesigner;
struct GridPageSettings;

// What the design frame makes of a definition besides its row: the FastReport design
// generated from the grid (laser or dot-matrix) and opened in the design editor, the stored
// design opened, cleared or shown, and the grid print's page set up and previewed. It works on
// the definition and the grid view it is handed; its windows are shown through showModal.
class ReportDesignOutputs {
public:
    ReportDesignOutputs();

    // Shows a modal window (the preview windows); exec by default.
    std::function<void(QWidget*)> showModal;
    // The grid print's page setup ("Sayfa Ayarları" dialog by default); false when cancelled.
    std::function<bool(GridPageSettings&, QWidget*)> pageSetupDialog;

    // Generates the design from the view (0 laser, 1 dot-matrix), stores it in the definition
    // and opens the design editor on it.
    void createDesign(TVlmReportDesigner& definition, GridView* view, int type);
    // The design editor on the stored design; its save goes back into the definition.
    void openDesign(TVlmReportDesigner& definition);
    // After the question; false when the answer was no.
    bool clearDesign(TVlmReportDesigner& definition);
    // The stored design over the report's rows, else the laser design generated from the view
    // (not stored), in a preview window.
    void showAsFastReport(TVlmReportDesigner& definition, GridView* view, const QString& title, QWidget* parent);
    // False when cancelled or there is no dialog.
    bool pageSetup(QWidget* parent);
    void showGridPreview(GridView& view, const QString& title, QWidget* parent);
};

} // namespace velmora
