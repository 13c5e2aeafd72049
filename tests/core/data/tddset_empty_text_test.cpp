/*
 * Sends two rows through TDDSet and compares what the data set shows with what the table holds.
 * The rows mirror each other's empty texts and NULLs; cells() renders the data set's current row,
 * while rows() reads the table directly. One test edits an unrelated number and must find the
 * texts untouched; the other enters an empty text itself, where eEmptyStringsToNull decides what
 * is stored.
 */
#include "TDDSetFixture.h"

using namespace velmora;
using test::TDDSetFixture;

// An empty text and a NULL are different values of the local file: each stays what it is
// through a read, an edit of another field, the post and a second read, whole or paged.
class TDDSetEmptyText : public TDDSetFixture {
protected:
    void SetUp() override
    {
        data.run({QStringLiteral("CREATE TABLE KISI (ID INT PRIMARY KEY, ADI NVARCHAR(20), NOTU NVARCHAR(20), "
                                 "KOD NVARCHAR(5), SAYI INT)"),
                  QStringLiteral("INSERT INTO KISI VALUES (1, '', NULL, 'x', 1)"),
                  QStringLiteral("INSERT INTO KISI VALUES (2, NULL, '', '', 2)")});
    }

    // The text fields of the current row: "NULL" for NULL, the text in quotes otherwise.
    static QString cells(TDDSet& set)
    {
        QStringList out;
        for (const char* name : {"ADI", "NOTU", "KOD"}) {
            const DataField& f = set.fieldByName(QString::fromLatin1(name));
            out << (f.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + f.asString() + QLatin1Char('\''));
        }
        return out.join(QLatin1Char('|'));
    }
};

TEST_F(TDDSetEmptyText, EmptyStaysEmptyAndNullStaysNullThroughReadEditPostAndReread)
{
    // rows() writes texts without quotes, so ('', NULL, 'x') reads |NULL|x and (NULL, '', '')
    // reads NULL||.
    const QStringList stored{QStringLiteral("|NULL|x"), QStringLiteral("NULL||")};
    for (const bool paged : {false, true}) {
        SCOPED_TRACE(paged ? "paged" : "whole");
        TDDSet set(&db());
        set.eTableName = QStringLiteral("KISI");
        set.setCommandText(QStringLiteral("SELECT * FROM KISI ORDER BY ID"));
        set.setPaged(paged);
        set.open();
        const auto readBack = [&] {
            set.first();
            EXPECT_EQ(cells(set), QStringLiteral("''|NULL|'x'"));
            set.next();
            EXPECT_EQ(cells(set), QStringLiteral("NULL|''|''"));
        };
        readBack();

        for (int id : {1, 2}) {
            ASSERT_TRUE(set.locate(QStringLiteral("ID"), {id}));
            set.edit();
            set.fieldByName(QStringLiteral("SAYI")).setValue(id * 10);
            set.post();
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT ADI, NOTU, KOD FROM KISI ORDER BY ID")), stored);
        // 1 * 10 + 2 * 10 = 30 proves that both posts reached the table; otherwise the texts could
        // be unchanged because nothing was written.
        EXPECT_EQ(rows(QStringLiteral("SELECT SUM(SAYI) FROM KISI")), QStringList{QStringLiteral("30")});
        readBack();
        set.close();
        set.open();
        readBack();
        // Puts SAYI back to 1 and 2, or the paged pass would start at a sum of 30 and pass without
        // writing.
        data.run({QStringLiteral("UPDATE KISI SET SAYI = ID")});
    }
}

TEST_F(TDDSetEmptyText, AnEmptyTextEnteredIsSavedAsNullUnlessSwitchedOff)
{
    TDDSet set(&db());
    set.eTableName = QStringLiteral("KISI");
    set.setCommandText(QStringLiteral("SELECT * FROM KISI ORDER BY ID"));
    set.open();
    set.edit();
    set.fieldByName(QStringLiteral("KOD")).setValue(QStringLiteral(""));
    set.post();
    // KOD goes from 'x' to NULL, while ADI, empty since the INSERT and not assigned here, is not
    // converted.
    EXPECT_EQ(rows(QStringLiteral("SELECT ADI, KOD FROM KISI WHERE ID = 1")), QStringList{QStringLiteral("|NULL")});

    // The switch takes effect on the open data set: row 2's ADI goes from NULL to an empty text.
    set.eEmptyStringsToNull = false;
    set.next();
    set.edit();
    set.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral(""));
    set.post();
    EXPECT_EQ(rows(QStringLiteral("SELECT ADI, NOTU FROM KISI WHERE ID = 2")), QStringList{QStringLiteral("|")});
}
