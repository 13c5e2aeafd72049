#pragma once

#include "core/data/TDDSet.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/TFStdDev.h"

#include <QLineEdit>

namespace velmora::test {

// A standard list form over the table KART (KODU, ADI, ...) ordered by KODU, with two edits of
// its own on the record page.
class FKart : public TFStdDev {
public:
    FKart() : TFStdDev(nullptr, false)
    {
        setObjectName(QStringLiteral("FKart"));
        setWindowTitle(QStringLiteral("Kartlar"));
        tDBG->eTableName = QStringLiteral("KART");
        tDBG->eOrder = QStringLiteral("KODU");
        eAdi = new QLineEdit(Panel3);
        eAdi->setObjectName(QStringLiteral("eAdi"));
        eNot = new QLineEdit(Panel3);
        eNot->setObjectName(QStringLiteral("eNot"));
        FormCreate();
    }
    QLineEdit* eAdi = nullptr;
    QLineEdit* eNot = nullptr;
};

// The card form whose record page shows the lines of the current card (KARTSATIR) in its grid.
class FKartSatir : public FKart {
public:
    FKartSatir()
    {
        lines.setName(QStringLiteral("tSatir"));
        lines.setDB(tDBG->db());
        lines.eTableName = QStringLiteral("KARTSATIR");
        source.setDataSet(&lines);
        RDBD->setDataSource(&source);
        setTRec(&lines);
    }
    ~FKartSatir() override
    {
        RDBD->setDataSource(nullptr);
        setTRec(nullptr);
    }
    TDDSet lines;
    DataSourceLink source;
};

} // namespace velmora::test
