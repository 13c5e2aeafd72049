/*
 * Maintains the LANGDICT translation table: it merges rows whose keys fold to the same text,
 * exchanges translations between a local and a central dataset, and imports rows from a loaded
 * file. The merge and the import each run as one atomic unit, while the exchange handles a single
 * row per call. In the exchange the central set is filtered by the Turkish text TR, and a shared
 * helper fills only empty language columns. The datasets belong to the caller, and the filters set
 * on them here are not put back.
 */
#include "forms/langdict/DictionaryMaintenance.h"

#include "core/data/AtomicWork.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/schema/SchemaInstaller.h"
#include "platform/Errors.h"

namespace velmora::DictionaryMaintenance {

namespace {

// Columns that are not a translation.
bool isKeyColumn(const QString& name)
{
    // FixDictionary names APPNAME, TYPE and TR itself and drops ID, so refilled rows do not keep
    // their old numbers. NOTE is not listed and is therefore carried along like a language.
    for (const char* key : {"ID", "APPNAME", "TYPE", "TR"}) {
        if (name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString textOf(const DataSet& rows, const QString& field)
{
    // A missing field reads as empty text, so callers skip it just as they skip an empty value.
    const DataField* f = rows.findField(field);
    return f ? f->asString() : QString();
}

// Fills each empty column of target from source, in ServerLanguages' order; true when one was.
bool fillEmpty(DataSet& target, const DataSet& source)
{
    bool changed = false;
    for (const QString& language : ServerLanguages()) {
        DataField* to = target.findField(language);
        const QString value = textOf(source, language);
        // With EN "Save" and an empty FR in the target, a source holding EN "Store" and FR
        // "Enregistrer" changes FR only.
        if (!to || value.isEmpty() || !to->asString().isEmpty())
            continue;
        // Editing starts at the first column that is really filled, so a row with nothing to take
        // stays in browse state. A row already being edited or inserted keeps its state; posting
        // is left to the caller.
        if (target.isBrowsing())
            target.edit();
        to->setValue(value);
        changed = true;
    }
    return changed;
}

// Whether the key (APPNAME, TYPE, TR) of the row being inserted is in LANGDICT, a NULL name
// equal to a NULL one as the server's unique index takes it (it passes over such an insert;
// the local file would store a second row). A caption row (TYPE 0) is posted with an empty
// name, never NULL.
bool keyTaken(TVelmoraDB& db, const DataSet& row)
{
    const DataField& type = row.fieldByName(QStringLiteral("TYPE"));
    QVariant name = row.fieldByName(QStringLiteral("APPNAME")).value();
    // This has to agree with TFLangDict::tDBGBeforePost, which makes the same replacement on
    // posting. If only one of them changed, the lookup would test another key than the one stored.
    if (name.isNull() && !type.isNull() && type.asInteger() == 0)
        name = QString();
    QString sql = QStringLiteral("SELECT COUNT(*) FROM LANGDICT WHERE TR = ?");
    QVariantList values{row.fieldByName(QStringLiteral("TR")).value()};
    for (const auto& [column, value] : {std::pair{QStringLiteral("APPNAME"), name}, std::pair{QStringLiteral("TYPE"), type.value()}}) {
        // In SQL "= ?" never matches NULL, so a NULL needs its own test. That test has no marker
        // and adds no value, which keeps markers and values in step: a NULL name with TYPE 1
        // leaves two of each.
        if (value.isNull()) {
            sql += QStringLiteral(" AND ") + column + QStringLiteral(" IS NULL");
        } else {
            sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
            values << value;
        }
    }
    const QueryResult found = db.read(sql, values);
    return !found.rows.empty() && found.rows.front().value(0).toInt() > 0;
}

void readServerRow(TDDSet& server, const QString& tr)
{
    // The filter takes effect only when the set is reopened. It names TR alone, so rows of any
    // APPNAME and TYPE match, and callers work on the row that is current after opening.
    server.eFilter = QStringLiteral("TR=") + SQLQuote(tr);
    server.CloseOpen();
}

} // namespace

const QStringList& ServerLanguages()
{
    // NL and NOTE are absent, so the exchange with the central copy leaves them alone.
    static const QStringList languages = {QStringLiteral("EN"), QStringLiteral("FR"), QStringLiteral("DE"),
                                          QStringLiteral("RU"), QStringLiteral("AR"), QStringLiteral("IT")};
    return languages;
}

QString EngCapitalBody()
{
    // The Turkish letters and the small i are replaced before UPPER runs, so their result does not
    // hang on the server's casing rules. The ampersand that marks a shortcut key is dropped:
    // "&Çıkış" folds to "CIKIS". The text starts at the parameter list because the function's name
    // is passed to InstallFunction separately.
    return QStringLiteral(
        "(@VERI NVARCHAR(1000)) RETURNS NVARCHAR(1000) AS\r\n"
        "BEGIN\r\n"
        "  DECLARE @YENIVERI varchar(1000)\r\n"
        "  SET @YENIVERI = REPLACE(@VERI, N'Ç', 'C')\r\n"
        "  SET @YENIVERI = REPLACE(@YENIVERI, N'Ş', 'S')\r\n"
        "  SET @YENIVERI = REPLACE(@YENIVERI, N'Ğ', 'G')\r\n"
        "  SET @YENIVERI = REPLACE(@YENIVERI, N'Ö', 'O')\r\n"
        "  SET @YENIVERI = REPLACE(@YENIVERI, N'Ü', 'U')\r\n"
        "  SET @YENIVERI = REPLACE(@YENIVERI, N'İ', 'I')\r\n"
        "  SET @YENIVERI = REPLACE(@YENIVERI, N'ç', 'C')\r\n"
        "  SET @YENIVERI = REPLACE(@YENIVERI, N'ş', 'S')\r\n"
        "  SET @YENIVERI = REPLACE(@YENIVERI, N'ğ', 'G')\r\n"
        "  SET @YENIVERI = REPLACE(@YENIVERI, N'ö', 'O')\r\n"
        "  SET @YENIVERI = REPLACE(@YENIVERI, N'ü', 'U')\r\n"
        "  SET @YENIVERI = REPLACE(@YENIVERI, N'ı', 'I')\r\n"
        "  SET @YENIVERI = REPLACE(@YENIVERI, N'i', 'I')\r\n"
        "  SET @YENIVERI = REPLACE(@YENIVERI, '&', '')\r\n"
        "  SET @YENIVERI = UPPER(@YENIVERI)\r\n"
        "  RETURN @YENIVERI\r\n"
        "END\r\n");
}

void FixDictionary(TVelmoraDB& db)
{
    // The function must exist before the SELECT below can call it.
    InstallFunction(QStringLiteral("1"), QStringLiteral("ENGCAPITAL"), EngCapitalBody(), false, true, &db);
    QStringList kept;
    // The columns come from the table itself, because a column left out here would lose its
    // contents when the rows are deleted.
    for (const QString& column : db.columnNames(QStringLiteral("LANGDICT"))) {
        if (!isKeyColumn(column))
            kept << column;
    }
    QString select = QStringLiteral("SELECT APPNAME,DBO.ENGCAPITAL(TR) TR,TYPE");
    // MAX passes over NULL and ranks empty text lowest, so EN values NULL and "Save" merge to
    // "Save". Each column is chosen on its own, so a merged row can combine translations from
    // several rows.
    for (const QString& column : kept)
        select += QStringLiteral(",MAX([") + column + QStringLiteral("]) [") + column + QLatin1Char(']');
    select += QStringLiteral(" FROM LANGDICT GROUP BY APPNAME,DBO.ENGCAPITAL(TR),TYPE");
    QString insert = QStringLiteral("INSERT INTO LANGDICT (APPNAME,TYPE,TR");
    QString marks = QStringLiteral("?,?,?");
    // Columns and markers grow in the same loop to stay equal in number: EN and FR give five
    // columns and five markers.
    for (const QString& column : kept) {
        insert += QStringLiteral(",[") + column + QLatin1Char(']');
        marks += QStringLiteral(",?");
    }
    insert += QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
    // Read, emptied and filled again as one unit: a failure leaves every row as it was.
    runAtomically(db, QStringLiteral("FIXDICTIONARY"), [&] {
        // The merged rows must be in memory before the DELETE, as they are computed from the rows
        // it removes.
        const QueryResult merged = db.read(select);
        db.executeStatement(QStringLiteral("DELETE FROM LANGDICT"));
        for (const QVector<QVariant>& row : merged.rows) {
            // APPNAME, TR, TYPE as read; the statement takes TYPE before TR.
            QVariantList values{row.at(0), row.at(2), row.at(1)};
            // From index 3 on, the values follow the order of kept, which is also the column order
            // of the insert.
            for (qsizetype i = 3; i < row.size(); ++i)
                values << row.at(i);
            db.executeStatement(insert, values);
        }
    });
}

bool TakeFromServer(DataSet& local, TDDSet& server)
{
    readServerRow(server, textOf(local, QStringLiteral("TR")));
    if (server.isEmpty())
        return false;
    // Nothing is posted when no column was empty. The result is still true then, as it only tells
    // that a central row exists.
    if (fillEmpty(local, server))
        local.post();
    return true;
}

void SendToServer(const DataSet& local, TDDSet& server)
{
    const QString tr = textOf(local, QStringLiteral("TR"));
    readServerRow(server, tr);
    if (server.isEmpty())
        server.append();
    else
        server.edit();
    server.fieldByName(QStringLiteral("TR")).setValue(tr);
    // The row is already in edit or insert state here. It is posted even if nothing was filled, so
    // a new row with TR alone is stored as well.
    fillEmpty(server, local);
    server.post();
}

void ImportRows(TDDSet& list, const QueryResult& file, const std::function<void(int, int)>& progress)
{
    int trColumn = -1;
    int appColumn = -1;
    // Columns are found by name in any letter case, so their order in the file is free. APPNAME
    // may be missing and then counts as empty.
    for (int c = 0; c < file.columns.size(); ++c) {
        if (file.columns.at(c).name.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0)
            trColumn = c;
        else if (file.columns.at(c).name.compare(QLatin1String("APPNAME"), Qt::CaseInsensitive) == 0)
            appColumn = c;
    }
    if (trColumn < 0)
        throw AppError(QStringLiteral("Dosya bir dil sözlüğü dosyası değil: TR alanı yok."));
    TVelmoraDB* db = list.db();
    if (!db)
        throw AppError(QStringLiteral("Dil sözlüğünün bağlantısı yok."));
    const int count = int(file.rows.size());
    // The whole file or nothing: a row that fails undoes the rows before it.
    runAtomically(*db, QStringLiteral("IMPORTDICTIONARY"), [&] {
        for (int r = 0; r < count; ++r) {
            if (progress)
                progress(r + 1, count);
            const QVector<QVariant>& row = file.rows.at(size_t(r));
            // An empty name is looked up as empty text, so it never finds a message row's NULL.
            const QString appName = appColumn < 0 ? QString() : row.at(appColumn).toString();
            list.eFilter = QStringLiteral("TR = ") + SQLQuote(row.at(trColumn).toString())
                + QStringLiteral(" AND APPNAME = ") + SQLQuote(appName);
            // Reopening for each row applies the new filter and lets a later row of the file find
            // one inserted earlier in the same import.
            list.CloseOpen();
            if (list.isEmpty()) {
                list.append();
            } else {
                list.first();
                list.edit();
            }
            for (int c = 0; c < file.columns.size(); ++c) {
                const QString name = file.columns.at(c).name;
                const QString value = row.at(c).toString();
                DataField* field = list.findField(name);
                // Columns the list does not have are passed over, and an empty value never erases
                // a translation already there.
                if (!field || value.isEmpty() || name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                    continue;
                field->setValue(value);
            }
            // The key can be tested only now, because APPNAME and TYPE have just come from the
            // file. A taken key drops this row alone and the import goes on.
            if (list.isInserting() && keyTaken(*db, list)) {
                list.cancel();
                continue;
            }
            list.post();
        }
    });
}

} // namespace velmora::DictionaryMaintenance
