#pragma once

#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "platform/CodePage.h"
#include "support/FsdmTestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace velmora::test {

// An older list form over SANTRAL in a fresh program folder: three calls (two on 12.03.2024,
// one on 13.03.2024, one of them on the extension "O'B"), today 12.03.2024, and the design
// file "Tnm\FSantral.tnm" written by design() when a test needs one.
class StdAdoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.run({"INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, FIYAT, AKTARILDI) VALUES "
                 "('2024-03-12 00:00:00', '1899-12-30 08:15:00', '101', 12.5, 1)",
                 "INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, FIYAT, AKTARILDI) VALUES "
                 "('2024-03-12 00:00:00', '1899-12-30 23:59:00', 'O''B', 20, 0)",
                 "INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, FIYAT, AKTARILDI) VALUES "
                 "('2024-03-13 00:00:00', '1899-12-30 00:00:00', '201', 3.75, 0)"});
        env.db().open();
        env.clock().setNow(QDateTime(QDate(2024, 3, 12), QTime(9, 0)));
    }

    void design(const QString& text)
    {
        QDir(env.folder().path()).mkpath("Tnm");
        env.folder().writeFile("Tnm/FSantral.tnm", CodePage::encodeText(text));
    }

    // The form as a descendant makes it: its table and order set before FormCreate.
    std::unique_ptr<TFStdAdo> makeForm()
    {
        auto form = std::make_unique<TFStdAdo>(nullptr, false);
        form->setObjectName("FSantralListesi");
        form->setWindowTitle("Santral");
        form->tDBG->eTableName = "SANTRAL";
        form->tDBG->eOrder = "TARIH";
        form->FormCreate();
        return form;
    }

    static void key(QWidget* target, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    QEvent::Type type = QEvent::KeyPress)
    {
        QKeyEvent event(type, code, modifiers);
        QCoreApplication::sendEvent(target, &event);
    }

    FsdmTestEnvironment env;
};

} // namespace velmora::test
