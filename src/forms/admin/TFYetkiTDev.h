#pragma once

#include "forms/stddev/TFStdDev.h"

#include <memory>

namespace velmora {

// The rights editor: the USERD rows of the form whose caption is RightsFormCaption (and of
// its menu), one per user or group, with the nine rights switches and the group's name.
class TFYetkiTDev : public TFStdDev {
    Q_OBJECT
public:
    explicit TFYetkiTDev(QWidget* parent = nullptr);
    ~TFYetkiTDev() override;

    // The users and groups the name look-up reads.
    std::unique_ptr<TDDSet> tUser;
    QAction* GruplariEkle1 = nullptr;
    QAction* TumYetkileriVer1 = nullptr;
    QAction* TumYetkileriAl1 = nullptr;

    // "Grupları Ekle": a row with every right for each group that has none for the form.
    void GruplariEkle();
    // Sets the nine rights of the current row on or off and moves to the next row.
    void TumYetkiler(bool grant);

    // The statement that adds the missing groups of a form.
    static QString AddGroupsStatement(const QString& formCaption);

protected:
    void tDBGBeforeOpen() override;
    void tDBGNewRecord() override;
};

} // namespace velmora
