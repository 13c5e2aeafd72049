// The rowset persistence form: a well-formed document whatever the columns are called and
// whatever their text holds; names that are already fine stay as they are, since files that
// other programs read rely on them.

#include "platform/dataset/AdoXmlWriter.h"

#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/dataset/DataSet.h"
#include "support/FixedResultConnection.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// What a reader gets from a document. attributes and columns run in parallel, one entry per
// AttributeType element, and each row maps attribute names to values, so a value is found through
// its column's attribute.
struct Parsed {
    QStringList attributes; // the row attribute of each column
    QStringList columns;    // the column name each stands for (rs:name, else the attribute)
    std::vector<QHash<QString, QString>> rows;
    QString error;
};

// Reads the document in one pass. atEnd() also turns true on an error, so a malformed document
// ends the loop with what was read so far and the reason in error.
Parsed parse(const QByteArray& document)
{
    const QString rowset = QStringLiteral("urn:schemas-microsoft-com:rowset");
    Parsed out;
    QXmlStreamReader xml(document);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("AttributeType")) {
            // name is the attribute used in the rows; rs:name, when present, is the real column
            // name. The column ODA NO at index 1 gives name c1 and rs:name ODA NO.
            out.attributes << a.value(QLatin1String("name")).toString();
            out.columns << (a.hasAttribute(rowset, QLatin1String("name")) ? a.value(rowset, QLatin1String("name"))
                                                                           : a.value(QLatin1String("name")))
                               .toString();
        } else if (xml.name() == QLatin1String("row") && xml.namespaceUri() == QLatin1String("#RowsetSchema")) {
            QHash<QString, QString> row;
            for (const QXmlStreamAttribute& attribute : a)
                row.insert(attribute.name().toString(), attribute.value().toString());
            out.rows.push_back(row);
        }
    }
    // A row with the same attribute twice is an error to the reader, so a writer that repeated a
    // name would be caught here.
    if (xml.hasError())
        out.error = xml.errorString();
    return out;
}

// Writes one row through the callback form of AdoXmlWriter::write(), which asks for rows until the
// callback returns false.
QByteArray write(const QStringList& names, const QVariantList& values)
{
    std::vector<AdoXmlWriter::Column> columns;
    for (const QString& name : names)
        columns.push_back({name, FieldKind::WideString, 20});
    bool given = false;
    return AdoXmlWriter::write(columns, [&](QVariantList& row) {
        // The second call ends the rows; without it the same row would come for ever.
        if (given)
            return false;
        row = values;
        given = true;
        return true;
    });
}

TEST(AdoXmlWriter, EveryColumnGetsAUniqueWellFormedAttributeName)
{
    // A name that cannot stand as an attribute, or repeats an earlier one, becomes c and the
    // column's index from 0, with _2, _3 and on while a real name holds that. With KODU, ODA NO,
    // c1, c1_2 the second column tries c1 and c1_2 and ends as c1_3. Names further right count
    // too, so all columns must be known before the first name is given.
    const struct {
        const char* name;
        QStringList columns;
        QStringList attributes;
    } cases[] = {
        {"plain names stay", {"KODU", "ADI", "Şube_Adı", "ödeme.tutarı-2"}, {"KODU", "ADI", "Şube_Adı", "ödeme.tutarı-2"}},
        {"a name that is none stays c<n>", {"KODU", "ODA NO"}, {"KODU", "c1"}},
        {"two columns of one name (A.KODU, B.KODU)", {"KODU", "KODU", "ADI"}, {"KODU", "c1", "ADI"}},
        {"names differing in case are two", {"Kodu", "KODU"}, {"Kodu", "KODU"}},
        {"a renamed column meets a real c1", {"KODU", "ODA NO", "c1"}, {"KODU", "c1_2", "c1"}},
        {"and a real c1_2 too", {"KODU", "ODA NO", "c1", "c1_2"}, {"KODU", "c1_3", "c1", "c1_2"}},
        {"a repeated real name meets a renamed one", {"ODA NO", "c0", "c0"}, {"c0_2", "c0", "c2"}},
        {"letters XML does not take, its own prefix, a digit, a colon, nothing",
         {"µ", "xmlAdi", "1A", "A:B", "", "a b"},
         {"c0", "c1", "c2", "c3", "c4", "c5"}},
    };
    for (const auto& c : cases) {
        QVariantList values;
        for (qsizetype i = 0; i < c.columns.size(); ++i)
            values << QStringLiteral("v%1").arg(i);
        const Parsed parsed = parse(write(c.columns, values));
        ASSERT_TRUE(parsed.error.isEmpty()) << c.name << ": " << parsed.error.toStdString();
        EXPECT_EQ(parsed.attributes, c.attributes) << c.name;
        EXPECT_EQ(parsed.columns, c.columns) << c.name;
        ASSERT_EQ(parsed.rows.size(), 1u) << c.name;
        // Each value under its own column's attribute.
        for (qsizetype i = 0; i < c.columns.size(); ++i)
            EXPECT_EQ(parsed.rows[0].value(c.attributes.at(i)), values.at(i).toString()) << c.name << " " << i;
    }
}

TEST(AdoXmlWriter, WhatXmlCannotCarryIsReplaced)
{
    const QChar replaced(QChar::ReplacementCharacter);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // A broken UTF-16 unit becomes one U+FFFD, a whole pair stays. Breaks and tabs come back only
    // if written as character references, since a parser turns raw ones in an attribute value into
    // spaces.
    const struct {
        const char* name;
        QString value;
        QString read;
    } cases[] = {
        {"U+FFFE", QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b"), QStringLiteral("a") + replaced + QStringLiteral("b")},
        {"U+FFFF", QString(QChar(0xFFFF)), QString(replaced)},
        {"a control character", QStringLiteral("a\x01"), QStringLiteral("a") + replaced},
        {"half a pair, high", QString(QChar(0xD83D)) + QStringLiteral("x"), replaced + QStringLiteral("x")},
        {"half a pair, low", QString(QChar(0xDE00)), QString(replaced)},
        {"a whole pair stays", emoji, emoji},
        {"markup, breaks and tabs", QStringLiteral("<a & \"b\">\r\n\t"), QStringLiteral("<a & \"b\">\r\n\t")},
        {"Turkish letters", QStringLiteral("Şükrü İğdır"), QStringLiteral("Şükrü İğdır")},
    };
    for (const auto& c : cases) {
        // In the column's name (rs:name) as well as in the value.
        const QString column = QStringLiteral("AD ") + c.value;
        // The space in the column name rules it out as an attribute, so the value is found under
        // c0 and the name travels in rs:name.
        const Parsed parsed = parse(write({column}, {c.value}));
        ASSERT_TRUE(parsed.error.isEmpty()) << c.name << ": " << parsed.error.toStdString();
        ASSERT_EQ(parsed.rows.size(), 1u) << c.name;
        EXPECT_EQ(parsed.rows[0].value(QStringLiteral("c0")), c.read) << c.name;
        EXPECT_EQ(parsed.columns, QStringList{QStringLiteral("AD ") + c.read}) << c.name;
    }
}

// A disk that takes the first write of a file and fails the others.
class FirstWriteOnly : public FileWriter {
public:
    // The count rises on each call and is never reset, so one object lets one write through in
    // all, and each later call returns false without touching the file.
    bool write(QFileDevice& file, QByteArrayView bytes) override { return m_writes++ == 0 && FileWriter::write(file, bytes); }

private:
    int m_writes = 0;
};

// A result far longer than what the file is written in at a time: the saved file is the
// document whole, and a write that fails past its first part leaves the old file.
TEST(AdoXmlWriter, ALongResultIsSavedWholeOrNotAtAll)
{
    test::FixedResultConnection connection;
    connection.result.isSelect = true;
    connection.result.columns = {{QStringLiteral("ID"), FieldKind::Integer},
                                 {QStringLiteral("ADI"), FieldKind::WideString},
                                 {QStringLiteral("GUN"), FieldKind::Date}};
    for (int i = 0; i < 20000; ++i)
        connection.result.rows.push_back({i, QStringLiteral("Şükrü <%1> & oğulları").arg(i), QDate(2024, 1, 1).addDays(i % 40)});
    DataSet rows;
    rows.setConnection(&connection);
    rows.setCommandText(QStringLiteral("SELECT * FROM K"));
    rows.open();
    const QByteArray whole = AdoXmlWriter::write(rows);
    // Keeps the test meaningful: a document written in one piece would never reach the failing
    // second write.
    ASSERT_GT(whole.size(), 1024 * 1024);
    ASSERT_TRUE(parse(whole).error.isEmpty());

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Rapor.XML"));
    // write() has already gone through the rows, so save() must begin again at the first one.
    AdoXmlWriter::save(rows, path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // EXPECT_TRUE on the comparison keeps a failure from printing two documents of over 1 MiB.
    EXPECT_TRUE(saved.readAll() == whole);
    saved.close();

    AdoXmlWriter::save(QByteArray("old"), path);
    {
        FirstWriteOnly failing;
        ScopedFileWriter scope(failing);
        EXPECT_THROW(AdoXmlWriter::save(rows, path), AppError);
    }
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("old"));
    // The one file left also shows that the failed save leaves no partial file beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Rapor.XML")});
}

} // namespace
} // namespace velmora
