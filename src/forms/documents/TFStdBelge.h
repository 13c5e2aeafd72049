#pragma once

#include "core/ui/TFSimple.h"

#include <QString>

class QFileSystemModel;
class QGroupBox;
class QListView;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeView;

namespace velmora {

// The documents of one record ("İlgili Dökümanlar"): the files of a folder beside the
// program, a copy of a chosen file into it, and the scanning window that saves pages there.
// Shown without a modal run; freed when closed.
class TFStdBelge : public TFSimple {
    Q_OBJECT
public:
    explicit TFStdBelge(QWidget* parent = nullptr);

    // Set by the opener before it shows the window: the documents folder, and the mask of
    // the list (empty: every file).
    QString HedefDizin;
    QString HdfFilterFileExt;

    // The open dialog as it is set up; the settings change it only when they give a filter,
    // and it keeps what the last press gave.
    struct OpenDialog {
        QString Title = QStringLiteral("Dosyayı Seçiniz");
        QString Filter;
        QString DefaultExt;
        int FilterIndex = 1;
    };
    OpenDialog OpenDialog1;

    // HedefDizin as a folder of this machine, ending in "/".
    QString targetFolder() const;

    QPushButton* BBEkle = nullptr;
    QPushButton* BBSil = nullptr;
    QPushButton* BBTara = nullptr;
    QGroupBox* rgtip = nullptr;
    QRadioButton* rbResim = nullptr;
    QRadioButton* rbListe = nullptr;
    QRadioButton* rbDetay = nullptr;
    QStackedWidget* ShellListView1 = nullptr;
    QListView* ShellList = nullptr;
    QTreeView* ShellDetails = nullptr;
    QFileSystemModel* ShellModel = nullptr;

protected:
    void FormShow() override;
    // "&Ekle": copies a chosen file into the folder.
    void BtnPostClick() override;
    void BtnVazgecClick() override;

private:
    void BBTaraClick();
    void rgtipClick();
};

} // namespace velmora
