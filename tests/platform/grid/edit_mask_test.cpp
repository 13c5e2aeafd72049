#include "platform/grid/EditMask.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

TEST(EditMaskTest, MasksBecomeInputMasksWithTheSeparatorsOfTheFormats)
{
    const struct {
        const char* mask;
        const char* input;
    } cases[] = {
        {"!99/99/0000;1;_", "00.00.9999;_"}, // a day, the date separator "."
        {"!90:00;1;_", "09:99;_"},
        {">LL<ll;0; ", ">AA<aa; "},
        {"<>Cc;1", "!Xx;_"},
        {"\\A0-#", "\\A9-#;_"}, // an escaped letter and a literal dash
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inputMaskOf(QString::fromUtf8(c.mask)), QString::fromUtf8(c.input)) << c.mask;
}

} // namespace
