#include "forms/stdado/StdAdoPages.h"

#include "core/data/TDDSet.h"
#include "support/StdAdoFixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using StdAdoPagesTest = test::StdAdoFixture;

TEST_F(StdAdoPagesTest, DetailCaptionTakesTheListRowsValues)
{
    TDDSet list(&env.db());
    list.eTableName = "SANTRAL";
    list.eOrder = "TARIH";
    const struct {
        QString pattern;
        QString caption;
    } cases[] = {
        {"Görüşmeler", "Görüşmeler"},
        {"Dahili :ICHAT Görüşmeleri", "Dahili 101 Görüşmeleri"},
        {":ICHAT/x Dahili", " Dahili"}, // a name runs to the next blank
        {":ICHAT :FIYAT", "101 12,5"},
        {"Oda :YOK", "Oda "},             // an unknown field leaves nothing
        {"Saat 10: :ICHAT", "Saat 10 101"}, // a lone colon goes
    };
    list.open();
    for (const auto& c : cases)
        EXPECT_EQ(StdAdoPages::detailCaption(c.pattern, list), c.caption) << c.pattern.toStdString();
    list.close(); // a closed list gives no values
    EXPECT_EQ(StdAdoPages::detailCaption("Dahili :ICHAT", list), "Dahili ");
}

} // namespace
} // namespace velmora
