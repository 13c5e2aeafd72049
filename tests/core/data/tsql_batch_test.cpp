/*
 * Checks tsql::secondStatementAt against a table of SQL texts, among them batches, set operators,
 * subqueries and quoted words. The function returns the position at which a second statement
 * starts, or -1 if the text holds one statement or none.
 */
#include "core/data/TsqlBatch.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(TsqlBatch, FindsTheSecondStatementOfAText)
{
    struct Case {
        const char* sql;
        const char* second; // the text from the second statement on; nullptr for one statement
    };
    // A semicolon is not needed to separate statements; a new statement keyword outside strings,
    // comments, quoted names and brackets is enough. A SELECT after UNION, EXCEPT or a WITH list
    // continues its statement. Leading option settings such as SET NOCOUNT ON count as part of
    // what follows, whereas SET @A = 1 is a statement itself.
    const Case cases[] = {
        {"SELECT * FROM ODA", nullptr},
        {"SELECT * FROM ODA;", nullptr},
        {"SELECT * FROM ODA ; ; ", nullptr},
        {"SELECT * FROM ODA; DELETE FROM ODA", "DELETE FROM ODA"},
        {"SELECT * FROM ODA DELETE FROM ODA", "DELETE FROM ODA"},
        {"SELECT * FROM ODA\r\nDROP TABLE ODA", "DROP TABLE ODA"},
        {"SELECT 1 SELECT 2", "SELECT 2"},
        {"SELECT * FROM ODA WHERE (1=1) EXEC SP_X", "EXEC SP_X"},
        {"SELECT A FROM T UNION SELECT A FROM U UNION ALL SELECT A FROM V EXCEPT SELECT 1", nullptr},
        {"SELECT * FROM T WHERE A IN (SELECT A FROM U WHERE EXISTS (SELECT 1))", nullptr},
        {"(SELECT 1) UNION (SELECT 2)", nullptr},
        {"(SELECT 1) SELECT 2", "SELECT 2"},
        {"WITH A AS (SELECT 1 X), B (X) AS (SELECT X FROM A) SELECT * FROM B", nullptr},
        {"WITH A AS (SELECT 1 X) SELECT * FROM A SELECT 2", "SELECT 2"},
        {"SELECT * FROM T ORDER BY A OFFSET 20 ROWS FETCH NEXT 10 ROWS ONLY", nullptr},
        {"SELECT * FROM T WITH(NOLOCK) WHERE A = 'x; DELETE FROM T'", nullptr},
        {"SELECT [DELETE], \"UPDATE\" FROM T -- ; DROP TABLE T\n/* DELETE */", nullptr},
        // A derived text still holds the statement it wraps.
        {"SELECT COUNT(*) FROM (SELECT * FROM T DELETE FROM T) Q", "DELETE FROM T) Q"},
        {"SET NOCOUNT ON SELECT * FROM T", nullptr},
        {"SET NOCOUNT ON; SET DATEFORMAT dmy; SELECT * FROM T", nullptr},
        {"SET NOCOUNT ON SELECT * FROM T DELETE FROM T", "DELETE FROM T"},
        {"SET @A = (SELECT MAX(A) FROM T)", nullptr},
        {"SET @A = 1 SELECT @A", "SELECT @A"},
        {"DECLARE @ID INT\rEXEC SPREADID2 'T', 'ID', @ID OUTPUT\rSELECT @ID", "EXEC SPREADID2 'T', 'ID', @ID OUTPUT\rSELECT @ID"},
        {"EXEC SP_LISTE 'a', @B = 2", nullptr},
        {"EXEC SP_LISTE 'a' DELETE FROM T", "DELETE FROM T"},
        {"UPDATE T SET A = 1 WHERE B IN (SELECT B FROM U)", nullptr},
        {"UPDATE T SET A = 1; DELETE FROM T", "DELETE FROM T"},
        {"SELECT 'unclosed", nullptr}, // left to the database to refuse
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        // The position counts characters from 0: "SELECT 1 SELECT 2" gives 9, and the text from
        // there on is "SELECT 2".
        const int at = tsql::secondStatementAt(sql);
        // For a second statement the remaining text is compared instead of a number, so a failure
        // shows where the split fell; a missed one appears as an empty text.
        if (!c.second)
            EXPECT_EQ(at, -1) << c.sql;
        else
            EXPECT_EQ(at < 0 ? QString() : sql.mid(at), QString::fromUtf8(c.second)) << c.sql;
    }
}
