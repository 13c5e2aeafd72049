#pragma once

#include "core/ui/TFormML.h"

class QPushButton;
class QToolButton;

namespace velmora {

class ReportServices;
struct ReportContext;

// The runners' question about a design: show (11), cancel (12), design (13), print (14) or
// mail (15); its window button gives 2. The design can also be refreshed from the update
// server, or uploaded with the upload code.
class TFRSor : public TFormML {
    Q_OBJECT
public:
    explicit TFRSor(QWidget* parent = nullptr);
    TFRSor(ReportServices& services, ReportContext& context, QWidget* parent = nullptr);

    QPushButton* btnEkran = nullptr;
    QPushButton* BtnVazgec = nullptr;
    QPushButton* BtnDizayn = nullptr;
    QPushButton* SBYazdir = nullptr;
    QPushButton* SBMail = nullptr;
    QToolButton* btnftpguncelle = nullptr;
    QPushButton* btnUpload = nullptr;

    void btnftpguncelleClick();
    void btnUploadClick();

protected:
    void FormShow() override;
    // Always run modally; its caller frees it.
    bool freesOnClose() const override { return false; }
    void keyPressEvent(QKeyEvent* event) override;

private:
    ReportServices& m_services;
    ReportContext& m_context;
};

} // namespace velmora
