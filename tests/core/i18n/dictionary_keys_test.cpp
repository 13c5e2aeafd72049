#include "core/i18n/FoldTurkish.h"
#include "core/i18n/ItemListText.h"
#include "core/i18n/TCustomEqualityComparer.h"
#include "core/i18n/TextDictionary.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

TEST(DictionaryKeys, FoldedKeys)
{
    const struct {
        const char* text;
        const char* key;
    } cases[] = {
        {"&Kaydet ", "KAYDET"}, {"kaydet", "KAYDET"}, {"Çıkış", "CIKIS"},
        {"Müşteri Listesi", "MUSTERI LISTESI"}, {"   ", ""}, {"%s kayıt", "%S KAYIT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldTurkish(QString::fromUtf8(c.text)), QString::fromUtf8(c.key)) << c.text;
}

TEST(DictionaryKeys, TheComparerIgnoresTheCaseOfAToZOnly)
{
    EXPECT_TRUE(TCustomEqualityComparer::Equals("Kaydet", "KAYDET"));
    EXPECT_TRUE(TCustomEqualityComparer::Equals("", ""));
    EXPECT_FALSE(TCustomEqualityComparer::Equals("", "A"));
    EXPECT_FALSE(TCustomEqualityComparer::Equals(QStringLiteral("çift"), QStringLiteral("ÇIFT")));
    EXPECT_EQ(TCustomEqualityComparer::GetHashCode("Kaydet"), TCustomEqualityComparer::GetHashCode("KAYDET"));
    EXPECT_NE(TCustomEqualityComparer::GetHashCode("Kaydet"), TCustomEqualityComparer::GetHashCode("Kaydetme"));
}

TEST(DictionaryKeys, BobJenkinsHashMatchesTheReferenceValues)
{
    const QByteArray text("Four score and seven years ago");
    EXPECT_EQ(BobJenkinsHash("", 0, 0), 0xdeadbeefu);
    EXPECT_EQ(BobJenkinsHash(text.constData(), text.size(), 0), 0x17770551u);
    EXPECT_EQ(BobJenkinsHash(text.constData(), text.size(), 1), 0xcd628161u);
}

TEST(DictionaryKeys, TheDictionaryKeepsTheFirstEntryAndItsOrder)
{
    TextDictionary dictionary;
    EXPECT_TRUE(dictionary.add("KAYDET", "Save"));
    EXPECT_FALSE(dictionary.add("kaydet", "Store"));
    dictionary.add("SAKLA", "Keep");
    dictionary.add("TUT", "Save");
    EXPECT_EQ(dictionary.value("Kaydet"), QStringLiteral("Save"));
    EXPECT_EQ(dictionary.keyOfValue("Save"), QStringLiteral("KAYDET"));
    dictionary.set("kAYDET", "Stored");
    EXPECT_EQ(dictionary.value("KAYDET"), QStringLiteral("Stored"));
    EXPECT_EQ(dictionary.keyOfValue("Save"), QStringLiteral("TUT"));
    EXPECT_EQ(dictionary.size(), 3);
    dictionary.clear();
    EXPECT_FALSE(dictionary.contains("KAYDET"));
}

TEST(DictionaryKeys, DelimitedListsSplitBackIntoTheirItems)
{
    const QStringList lists[] = {
        {},
        {""},
        {"a", ""},
        {"Tek Kişilik", "Çift"},
        {"a,b", "say \"hi\"", " padded "},
        {"", "", "x"},
    };
    for (const QStringList& items : lists) {
        for (const bool strict : {false, true}) {
            const QString text = ItemListText::delimited(items, strict);
            EXPECT_EQ(ItemListText::split(text), items) << text.toStdString();
        }
    }
    EXPECT_EQ(ItemListText::delimited({"Tek Kişilik", "a\"b"}, false), QStringLiteral("\"Tek Kişilik\",\"a\"\"b\""));
    EXPECT_EQ(ItemListText::delimited({"Tek Kişilik", "a,b"}, true), QStringLiteral("Tek Kişilik,\"a,b\""));
}

TEST(DictionaryKeys, OnlyADifferentNonBlankTranslationIsApplied)
{
    const struct {
        const char* key;
        const char* translation;
        QStringList parts;
    } cases[] = {
        {"Nakit,Çek", "Cash,Cheque", {"Cash", "Cheque"}},
        {"\"Tek Kişilik\",Çift", "\"Single Room\",Double", {"Single Room", "Double"}},
        {"Nakit,Çek", "", {}},
        {"Nakit,Çek", " , ", {}},
        {"Nakit,Çek", "Nakit,Çek", {}},
        {"\"Tek Kişilik\",Çift", "Tek Kişilik,Çift", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemListText::partsToApply(QString::fromUtf8(c.key), QString::fromUtf8(c.translation)), c.parts)
            << c.translation;
}

} // namespace
