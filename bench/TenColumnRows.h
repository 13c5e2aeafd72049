#pragma once

// A table of a hotel's report shape, ten columns (ID, GRUP, ADI, ODA, TUTAR, ADET, FIYAT, TARIH,
// ACIKLAMA, KDV), filled with `rows` rows in one transaction.

#include "core/data/TVelmoraDB.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

inline void seedTenColumnRows(velmora::TVelmoraDB& db, const QString& table, int rows)
{
    db.execute(QStringLiteral("CREATE TABLE %1 (ID INT PRIMARY KEY, GRUP NVARCHAR(10), ADI NVARCHAR(30), "
                              "ODA NVARCHAR(6), TUTAR FLOAT, ADET INT, FIYAT FLOAT, TARIH DATETIME, "
                              "ACIKLAMA NVARCHAR(40), KDV FLOAT)")
                   .arg(table));
    db.beginTransaction();
    const QString insert = QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(table);
    for (int i = 1; i <= rows; ++i) {
        db.execute(insert, {i, QStringLiteral("G%1").arg(i % 50), QStringLiteral("Misafir %1").arg(i),
                            QString::number(100 + i % 300), i * 0.25, i % 7, 12.5,
                            QDateTime(QDate(2024, 1, 1).addDays(i % 365), QTime()),
                            QStringLiteral("Açıklama %1").arg(i % 1000), i * 0.02});
    }
    db.commitTransaction();
}
