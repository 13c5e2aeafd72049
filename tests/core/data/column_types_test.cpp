#include "core/data/ColumnTypes.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// A declared column type read into a field's kind and its length.
TEST(ColumnTypes, DeclaredTypeGivesKindAndLength)
{
    struct Case {
        const char* declared;
        FieldKind kind;
        int size;
    };
    const Case cases[] = {
        {"NVARCHAR(40)", FieldKind::WideString, 40},
        {" varchar( 8 ) ", FieldKind::String, 8},
        {"CHAR (3) COLLATE TR_CI", FieldKind::String, 3},
        {"NVARCHAR(MAX)", FieldKind::WideMemo, 0},
        {"VARCHAR", FieldKind::String, 0},
        {"NVARCHAR()", FieldKind::WideString, 0},
        {"DECIMAL(18,2)", FieldKind::Bcd, 0},
        {"INT", FieldKind::Integer, 0},
        {"DATETIME", FieldKind::DateTime, 0},
        {"INTEGER PRIMARY KEY AUTOINCREMENT", FieldKind::AutoInc, 0},
        // A type of no known name is text; its length is the first one given.
        {"CUSTOM(X)(12)", FieldKind::WideString, 12},
        {"", FieldKind::Unknown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        int size = -1;
        EXPECT_EQ(ColumnTypes::kindFromDeclaredType(QString::fromLatin1(c.declared), &size), c.kind);
        EXPECT_EQ(size, c.size);
    }
}

} // namespace VELMORA_TEST_FILE
