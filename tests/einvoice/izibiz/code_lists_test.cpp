// The three UN/CEFACT code lists of the Izibiz binding: their editions, identifiers and codes.
#include "einvoice/izibiz/WSDLIziBiz.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/ObjectReader.h"
#include "platform/soap/XmlElement.h"

#include "support/einvoice/WrittenObject.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;
using namespace velmora::einvoice::WSDLIziBiz;
using velmora::test::writtenObject;

// Namespace handed to writtenObject for the element around a value; the code attributes have list
// namespaces of their own.
const QString Udt = QStringLiteral("urn:un:unece:uncefact:data:specification:UnqualifiedDataTypesSchemaModule:2");

struct CodeListsTest : ::testing::Test {
    CodeListsTest() { velmora::einvoice::registerWSDLIziBiz(r); }

    // Gives the text that goes on the wire for an ordinal, as opposed to the C++ identifier kept
    // in enumValues.
    QString code(const TypeInfo& list, int ordinal) const { return r.types().enumValueText(list, ordinal); }

    // Parses a fragment and reads it as the given class, whatever its root element is called; the
    // tests use short names such as a and m. A ConversionError from the reader passes through to
    // the caller.
    std::unique_ptr<Remotable> read(const ClassInfo& cls, const char* xml)
    {
        const auto element = XmlElement::parse(xml);
        ObjectReader reader(r);
        return reader.readObject(*element, cls);
    }

    Registries r;
};

TEST_F(CodeListsTest, ListsHoldTheirEditionsInOrder)
{
    // Size, first code and last code together pin the edges of a list: an entry added or lost
    // anywhere changes the count, and one put before the first or after the last also changes the
    // text at ordinal 0 or count - 1.
    const struct {
        const TypeInfo* list;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {&BinaryObjectMimeCodeContentType_type(), 616, "application/CSTAdata+xml", "video/vnd.vivo"},
        {&UnitCodeContentType_type(), 1093, "04", "ZZ"},
        {&CurrencyCodeContentType_type(), 167, "AED", "ZWD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.list->enumValues.size(), c.count) << c.first;
        EXPECT_EQ(code(*c.list, 0), QLatin1String(c.first));
        EXPECT_EQ(code(*c.list, c.count - 1), QLatin1String(c.last));
    }
}

TEST_F(CodeListsTest, IdentifiersAndCodesMapBothWays)
{
    // The rows pick identifiers that had to differ from their code, because of a slash, a hyphen,
    // a leading digit or a trailing underscore, next to some that equal it, such as C62 and EUR.
    const struct {
        const TypeInfo* list;
        int ordinal;
        const char* identifier;
        const char* code;
    } cases[] = {
        {&BinaryObjectMimeCodeContentType_type(), int(BinaryObjectMimeCodeContentType::application_vnd_3M_Post_it_Notes),
         "application_vnd_3M_Post_it_Notes", "application/vnd.3M.Post-it-Notes"},
        {&BinaryObjectMimeCodeContentType_type(), int(BinaryObjectMimeCodeContentType::application_EDI_X12),
         "application_EDI_X12", "application/EDI-X12"},
        {&UnitCodeContentType_type(), int(UnitCodeContentType::_5Q), "_5Q", "5Q"},
        {&UnitCodeContentType_type(), int(UnitCodeContentType::SET_), "SET_", "SET"},
        {&UnitCodeContentType_type(), int(UnitCodeContentType::AS_), "AS_", "AS"},
        {&UnitCodeContentType_type(), int(UnitCodeContentType::C62), "C62", "C62"},
        {&CurrencyCodeContentType_type(), int(CurrencyCodeContentType::EUR), "EUR", "EUR"},
        {&CurrencyCodeContentType_type(), int(CurrencyCodeContentType::TRL), "TRL", "TRL"},
    };
    for (const auto& c : cases) {
        // Three steps close the circle: ordinal to identifier, ordinal to code, and code back to
        // the same ordinal. For SET_ the identifier is SET_ and the code SET.
        EXPECT_EQ(c.list->enumValues.at(c.ordinal), QLatin1String(c.identifier));
        EXPECT_EQ(code(*c.list, c.ordinal), QLatin1String(c.code)) << c.identifier;
        EXPECT_EQ(r.types().enumOrdinal(*c.list, QLatin1String(c.code)), c.ordinal) << c.code;
    }
    // an identifier that differs from its code is no code itself
    EXPECT_FALSE(r.types().enumOrdinal(UnitCodeContentType_type(), QStringLiteral("SET_")));
    // The currency list holds TRL but not TRY, so the lookup has to come back empty and not with
    // some default ordinal.
    EXPECT_FALSE(r.types().enumOrdinal(CurrencyCodeContentType_type(), QStringLiteral("TRY")));
}

TEST_F(CodeListsTest, CodesKeepTheListsCharacterOrder)
{
    // Codes are ordered as text, not by number: A19 precedes A2 because 1 sorts before 2, and A2
    // precedes A20 because it is its beginning.
    EXPECT_LT(int(UnitCodeContentType::A19), int(UnitCodeContentType::A2));
    EXPECT_LT(int(UnitCodeContentType::A2), int(UnitCodeContentType::A20));
    // 98 stands before 1A although the character 1 sorts before 9, so sorting the list again as
    // plain text would shift ordinals.
    EXPECT_LT(int(UnitCodeContentType::_98), int(UnitCodeContentType::_1A));
    // A hyphen sorts before F, which puts EDI-X12 ahead of EDIFACT; the next check relies on
    // capitals sorting before small letters.
    EXPECT_LT(int(BinaryObjectMimeCodeContentType::application_EDI_X12),
              int(BinaryObjectMimeCodeContentType::application_EDIFACT));
    EXPECT_LT(int(BinaryObjectMimeCodeContentType::application_EDIFACT),
              int(BinaryObjectMimeCodeContentType::application_activemessage));
}

TEST_F(CodeListsTest, NeverSetCodesWriteTheFirstOfTheirLists)
{
    // A code member that was never set has ordinal 0, so the expected texts are the first codes of
    // the lists checked above. Reordering a list would change what an untouched object sends.
    const struct {
        std::unique_ptr<Remotable> object;
        const char* attribute;
        const char* expected;
    } cases[] = {
        {std::make_unique<BinaryObjectType>(), "mimeCode", "application/CSTAdata+xml"},
        {std::make_unique<AmountType>(), "currencyID", "AED"},
        {std::make_unique<MeasureType>(), "unitCode", "04"},
        {std::make_unique<QuantityType>(), "unitCode", "04"},
    };
    // Taken by reference because the rows own their objects through unique_ptr and cannot be
    // copied.
    for (const auto& c : cases) {
        const auto element = XmlElement::parse(writtenObject(r, *c.object, Udt, QStringLiteral("v")));
        // Without this flag a missing attribute would pass unnoticed, since the comparison runs
        // only on a match.
        bool found = false;
        for (const auto& a : element->attributes)
            if (a.name == QLatin1String(c.attribute)) {
                found = true;
                EXPECT_EQ(a.value, QLatin1String(c.expected));
            }
        EXPECT_TRUE(found) << c.attribute;
    }
    // each code member names its list's namespace
    EXPECT_EQ(r.types().memberNaming(BinaryObjectType::staticClassInfo().type(), QStringLiteral("mimeCode")).ns,
              QStringLiteral("urn:un:unece:uncefact:codelist:specification:IANAMIMEMediaType:2003"));
    EXPECT_EQ(r.types().memberNaming(AmountType::staticClassInfo().type(), QStringLiteral("currencyID")).ns,
              QStringLiteral("urn:un:unece:uncefact:codelist:specification:54217:2001"));
}

TEST_F(CodeListsTest, CurrencyOfTheListIsReadAndOneItLacksIsRefused)
{
    const auto amount = read(AmountType::staticClassInfo(), "<a xmlns:c=\"urn:un:unece:uncefact:codelist:specification:54217:2001\" "
                                                           "c:currencyID=\"TRL\">12.50</a>");
    EXPECT_EQ(static_cast<AmountType*>(amount.get())->currencyID(), CurrencyCodeContentType::TRL);
    try {
        // The attribute has no prefix here, unlike in the reading above, and is still taken as
        // currencyID: the error arises from its value.
        read(AmountType::staticClassInfo(), "<a currencyID=\"TRY\">12.50</a>");
        FAIL() << "TRY is no code of the 2001 list";
    } catch (const ConversionError& e) {
        // The error has to name both the place and the refused text, so that a bad reply can be
        // traced to its attribute.
        EXPECT_TRUE(e.path().contains(QStringLiteral("currencyID"))) << e.path().toStdString();
        EXPECT_EQ(e.text(), QStringLiteral("TRY"));
    }
    // SET_ is only the C++ identifier; the reader accepts the code SET and must not fall back to
    // identifiers.
    EXPECT_THROW(read(MeasureType::staticClassInfo(), "<m unitCode=\"SET_\">1</m>"), ConversionError);
}

} // namespace
