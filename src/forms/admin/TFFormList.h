#pragma once

#include "forms/stddev/TFStdDev.h"

#include <memory>

class QButtonGroup;
class QTabWidget;

namespace velmora {

class FieldBinder;

// The editor of the standard list forms' settings rows (FORMLAR), with the field rows of the
// current form (FORMDETAY) in the record page's grid.
class TFFormList : public TFStdDev {
    Q_OBJECT
public:
    explicit TFFormList(QWidget* parent = nullptr);
    ~TFFormList() override;

    // The record page's tabs: "Genel", "Kodlar", "Metodlar", "Detay Tablo".
    QTabWidget* PCForm = nullptr;
    QButtonGroup* RGWState = nullptr;
    QButtonGroup* RGTarihAraligi = nullptr;
    // The field rows of the list's current form.
    std::unique_ptr<TDDSet> tFORMDETAY;

protected:
    void tDBGNewRecord() override;

private:
    void buildRecordPage();
    void buildGeneralTab(QWidget* page);
    void buildDetailTableTab(QWidget* page);
    std::unique_ptr<FieldBinder> m_binder;
};

} // namespace velmora
