/*
 * Carries translations between the LANGDICT table and two in-memory maps, one for captions and one
 * for messages, using the column of UserLanguage. The statements run on a connection that has to
 * be set beforehand; while it is null only the maps can change. LoadDictionary empties both maps
 * but refills only the captions, and messages come in as LookupMessage fetches them. AddDictWord
 * and SetDictWord write to the table first and then to the map, so a statement that throws leaves
 * the map as it was.
 */
#include "core/i18n/DictionaryTables.h"

#include "core/data/TVelmoraDB.h"
#include "core/i18n/FoldTurkish.h"
#include "core/i18n/TextDictionary.h"
#include "core/i18n/Translate.h"
#include "platform/ErrorLogSink.h"
#include "core/feedback/Messages.h"
#include "core/feedback/StatusOutput.h"
#include "platform/Errors.h"

#include <QStringList>

namespace velmora {

namespace {

// Only the pointer is kept here, so whoever set it has to pass nullptr before the connection is
// destroyed.
TVelmoraDB* dictionaryConnection = nullptr;

DictionarySchema& dictionarySchema()
{
    static DictionarySchema schema;
    return schema;
}

bool turkishOrNone(const QString& language)
{
    return language.trimmed().isEmpty() || language.toUpper() == QLatin1String("TR");
}

void traceAdded(const QString& key)
{
    TraceSQL(QStringLiteral("Add Translation :") + key, false);
}

// A database that cannot be reached has no table either.
bool hasTable(TVelmoraDB& db, const QString& table)
{
    try {
        // The table list is read from the driver, which needs an open connection, so connecting
        // comes first.
        db.ensureConnected();
    } catch (const AppError&) {
        return false;
    }
    const QStringList tables = db.database().tables();
    return tables.contains(table, Qt::CaseInsensitive);
}

} // namespace

void SetDictionaryConnection(TVelmoraDB* connection)
{
    dictionaryConnection = connection;
}

TVelmoraDB* DictionaryConnection()
{
    return dictionaryConnection;
}

void SetDictionarySchema(DictionarySchema schema)
{
    dictionarySchema() = std::move(schema);
}

QString LanguageColumn(const QString& code)
{
    // A column name cannot be bound as a parameter and becomes part of the SQL text, so only ASCII
    // letters pass. "pt-br" throws for its length and for the hyphen.
    bool letters = code.size() >= 2 && code.size() <= 3;
    for (const QChar c : code)
        letters = letters && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'));
    if (!letters)
        throw AppError(QStringLiteral("Geçersiz dil kodu: \"%1\"").arg(code));
    return u'[' + code.toUpper() + u']';
}

QString DictAppName()
{
    return QStringLiteral("");
}

void LoadDictionary()
{
    if (turkishOrNone(UserLanguage))
        return;
    // The column is worked out before the maps are cleared: a malformed code throws here and
    // leaves the loaded dictionary in place.
    const QString column = LanguageColumn(UserLanguage);
    CaptionDictionary().clear();
    MessageCache().clear();
    if (!dictionaryConnection)
        return;
    TVelmoraDB& db = *dictionaryConnection;
    // The hook may be unset, and calling an empty std::function throws. It runs before the SELECT
    // because that statement names the column.
    if (dictionarySchema().ensureLanguageColumn)
        dictionarySchema().ensureLanguageColumn(db, UserLanguage);

    // Rows whose translation is NULL or empty are left out. The order by TR settles which row wins
    // when two keys fold alike: "İptal" and "IPTAL" both become "IPTAL", and add keeps the one
    // that came first.
    const QueryResult rows = db.execute(
        QStringLiteral("SELECT TR, ") + column + QStringLiteral(" FROM LANGDICT WHERE APPNAME = ? AND [TYPE] = 0 AND ISNULL(")
            + column + QStringLiteral(", '') <> '' ORDER BY TR"),
        {DictAppName()});
    for (const auto& row : rows.rows) {
        // A row without a key (TR NULL or blank) would stand for every empty caption.
        const QString key = FoldTurkish(row.at(0).toString());
        if (!key.isEmpty())
            CaptionDictionary().add(key, row.at(1).toString());
    }
}

QString LookupMessage(const QString& key)
{
    QString result = key;
    // An empty message has nothing to translate: a row without a key is no translation of it.
    if (key.trimmed().isEmpty() || UserLanguage.isEmpty() || UserLanguage.toUpper() == QLatin1String("TR"))
        return result;
    const QString column = LanguageColumn(UserLanguage);
    if (!dictionaryConnection)
        return result;
    const QueryResult rows = dictionaryConnection->execute(
        QStringLiteral("SELECT TR, ") + column + QStringLiteral(" FROM LANGDICT WHERE TR = ? AND [TYPE] = 1 AND ISNULL(")
            + column + QStringLiteral(", '') <> '' ORDER BY TR"),
        {key});
    for (const auto& row : rows.rows) {
        const QString translation = row.at(1).toString();
        // add answers false for a key the cache already holds, and that row then leaves result as
        // it was. The cache therefore has to be asked before this function is called.
        if (MessageCache().add(row.at(0).toString(), translation))
            result = translation;
    }
    return result;
}

void AddDictWord(const QString& text)
{
    if (text.isEmpty() || UserLanguage.toUpper() == QLatin1String("TR"))
        return;
    const QString key = FoldTurkish(text);
    traceAdded(key);
    // A text of just "&" passes the test for empty text but folds to nothing, so the key is tested
    // again.
    if (key.trimmed().isEmpty())
        return;
    const QString column = LanguageColumn(UserLanguage);
    const QString appName = DictAppName();
    // Looking for the row and inserting it are one statement, which reports 0 rows when the key is
    // already filed. The five bound values follow the question marks: three for the new row, whose
    // type 0 is written out, then two for the subquery.
    const int inserted = !dictionaryConnection ? 0 : dictionaryConnection->executeStatement(
        QStringLiteral("INSERT INTO [LANGDICT] ([APPNAME], [TYPE], [TR], ") + column
            + QStringLiteral(") SELECT ?, 0, ?, ? WHERE NOT EXISTS (SELECT 1 FROM [LANGDICT] "
                             "WHERE [APPNAME] = ? AND [TYPE] = 0 AND [TR] = ?)"),
        {appName, key, QStringLiteral(""), appName, key});
    if (inserted > 0)
        traceAdded(key);
    // The key goes into memory even when no row was inserted. Because this is add and not set, a
    // translation already held for it survives.
    CaptionDictionary().add(key, QStringLiteral(""));
}

void SetDictWord(const QString& key, bool isMessage, const QString& translation)
{
    if (key.isEmpty())
        return;
    const QString folded = FoldTurkish(key);
    if (translation.trimmed().isEmpty() || folded.trimmed().isEmpty() || turkishOrNone(UserLanguage))
        return;
    const QString column = LanguageColumn(UserLanguage);
    // Both maps are written through this one reference, so the steps below need not tell captions
    // from messages again.
    TextDictionary& memory = isMessage ? MessageCache() : CaptionDictionary();
    if (!dictionaryConnection) {
        memory.set(folded, translation);
        return;
    }
    TVelmoraDB& db = *dictionaryConnection;
    const int type = isMessage ? 1 : 0;

    // The row is the one whose key is the folded key, else one whose translation is: the
    // caption editor passes a shown text when it found no key for it.
    QString where = QStringLiteral("[TYPE] = ?");
    // The values have to stand in the order of the question marks in where. For a caption the
    // application name is put in front of both the condition and the list.
    QVariantList values{type};
    if (!isMessage) {
        where = QStringLiteral("[APPNAME] = ? AND ") + where;
        values.prepend(DictAppName());
    }
    // The folded key is bound three times: as the key, as the translation and in the sort. A key
    // match sorts as 0 and a translation match as 1, with the lowest ID first among equals, and
    // only the first row is used.
    const QueryResult found = db.execute(
        QStringLiteral("SELECT ID, TR FROM [LANGDICT] WHERE ") + where + QStringLiteral(" AND ([TR] = ? OR ") + column
            + QStringLiteral(" = ?) ORDER BY CASE WHEN [TR] = ? THEN 0 ELSE 1 END, ID"),
        values + QVariantList{folded, folded, folded});

    QString rowKey = folded;
    int affected = 0;
    if (found.rows.empty()) {
        // The values gathered for the search, application name and type, are also the leading
        // columns of the new row, so the same list is extended here.
        affected = db.executeStatement(QStringLiteral("INSERT INTO [LANGDICT] (") + QString(isMessage ? "" : "[APPNAME], ")
                                           + QStringLiteral("[TYPE], [TR], ") + column + QStringLiteral(") VALUES (")
                                           + QString(isMessage ? "" : "?, ") + QStringLiteral("?, ?, ?)"),
                                       values + QVariantList{folded, translation});
    } else {
        const auto& row = found.rows.front();
        // The map entry to change is that of the row found. With a row KAYDET whose translation is
        // SAVE, passing "Save" updates that row, and memory is then set under KAYDET, not under
        // SAVE.
        rowKey = FoldTurkish(row.at(1).toString());
        affected = db.executeStatement(
            QStringLiteral("UPDATE [LANGDICT] SET ") + column + QStringLiteral(" = ? WHERE ID = ?"), {translation, row.at(0)});
    }
    if (affected > 0)
        traceAdded(folded);
    memory.set(rowKey, translation);
}

void PrepareDictionaryTables()
{
    if (!dictionaryConnection)
        return;
    TVelmoraDB& db = *dictionaryConnection;
    if (!hasTable(db, QStringLiteral("LANGCODE")))
        ShowError(QStringLiteral("Tablo bulunamadı önce genel bakımı çalıştırınız."));

    // The index and the language names have a try block each, so a failure of the first does not
    // keep the second from running.
    try {
        if (dictionarySchema().ensureIndex)
            dictionarySchema().ensureIndex(db);
    } catch (const AppError& e) {
        // Rows with the same key keep the index from being made; the dictionary works without it.
        ErrorLogSink::log(e.message());
    }

    static const char* const languages[][2] = {
        {"TR", "TURKCE"}, {"EN", "ENGLISH"}, {"DE", "DEUTSCH"}, {"NL", "DUTCH"}, {"FR", "FRENCH"},
        {"RU", "RUSSIAN"}, {"IT", "ITALIAN"}, {"AR", "ARABIC"}, {"TH", "THAI"},
    };
    try {
        // Seeding happens only when the table has no rows at all, so a list that was changed or
        // shortened is not filled up again.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM LANGCODE")).toInt() == 0) {
            QStringList rows;
            QVariantList values;
            // Each language adds one "(?, ?)" and two values, so the nine go in with 18 bound
            // values in a single statement, and a failure leaves no partial list.
            for (const auto& language : languages) {
                rows << QStringLiteral("(?, ?)");
                values << QString::fromLatin1(language[0]) << QString::fromLatin1(language[1]);
            }
            db.executeStatement(QStringLiteral("INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES ") + rows.join(u','),
                                values);
        }
    } catch (const AppError& e) {
        // The dictionary works without the language names; the reason goes to the log.
        ErrorLogSink::log(e.message());
    }
}

QString TranslateSentence(const QString& text, const QString& langCode)
{
    if (text.isEmpty() || langCode.isEmpty() || !dictionaryConnection)
        return text;
    TVelmoraDB& db = *dictionaryConnection;
    // The inner join gives no row for a sentence that is known but lacks a translation in
    // langCode, so that case also returns text itself.
    const QueryResult rows = db.execute(
        QStringLiteral("SELECT TOP 1 T.LANGSENT, D.TRANSLATION FROM LANGSENT T\nINNER JOIN LANGSENTD D ON T.LANGSENTID = "
                       "D.LANGSENTID\nWHERE D.LANGCODE = ? AND T.LANGSENT = ?"),
        {langCode, text});
    if (rows.rows.empty())
        return text;
    return rows.rows.front().at(1).toString();
}

} // namespace velmora
