#include "core/data/SqliteExtensions.h"

#include "core/data/SqlDialect.h"
#include "core/data/TsqlFunctions.h"
#include "core/data/TurkishCollation.h"
#include "platform/Clock.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <algorithm>
#include <sqlite3.h>

namespace velmora {
namespace {

QString textArg(sqlite3_value* value)
{
    const void* text = sqlite3_value_text16(value);
    const int bytes = sqlite3_value_bytes16(value);
    return QString(reinterpret_cast<const QChar*>(text), bytes / 2);
}

void resultText(sqlite3_context* context, const QString& text)
{
    sqlite3_result_text16(context, text.utf16(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
}

void getDateFunction(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, SqlDialect::sqliteDateTimeText(Clock::instance().now()));
}

void newIdFunction(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

void lenFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QString text = textArg(argv[0]);
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    sqlite3_result_int64(context, end);
}

void sideFunction(sqlite3_context* context, sqlite3_value** argv, bool left)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const sqlite3_int64 count = sqlite3_value_int64(argv[1]);
    if (count < 0) {
        sqlite3_result_error(context, left ? "Invalid length parameter passed to the left function."
                                           : "Invalid length parameter passed to the right function.", -1);
        return;
    }
    const QString text = textArg(argv[0]);
    resultText(context, left ? text.left(count) : text.right(count));
}

void leftFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    sideFunction(context, argv, true);
}

void rightFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    sideFunction(context, argv, false);
}

QStringView textView(sqlite3_value* value)
{
    const void* text = sqlite3_value_text16(value);
    return QStringView(static_cast<const char16_t*>(text), sqlite3_value_bytes16(value) / 2);
}

// A statement's LIKE pattern, read once when it is a constant.
struct StatementPattern {
    bool everything = false; // "%" alone (typed to list every row) matches any text
    TurkishCollation::LikePattern pattern;
};

// SQLite calls like(pattern, text[, escape]) for "text LIKE pattern [ESCAPE e]".
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QChar escape;
    if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        const QStringView e = textView(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0);
    }
    // A constant pattern is read once per statement, not for every row.
    auto* known = static_cast<const StatementPattern*>(sqlite3_get_auxdata(context, 0));
    if (!known || known->pattern.escape() != escape) {
        const QStringView pattern = textView(argv[0]);
        const bool everything = argc == 2 && !pattern.isEmpty()
            && std::all_of(pattern.begin(), pattern.end(), [](QChar c) { return c == QLatin1Char('%'); });
        auto* read = new StatementPattern{everything, TurkishCollation::LikePattern(pattern, escape)};
        sqlite3_set_auxdata(context, 0, read, [](void* p) { delete static_cast<StatementPattern*>(p); });
        // SQLite may drop it at once (a pattern that is no constant): the pointer is then gone.
        known = static_cast<const StatementPattern*>(sqlite3_get_auxdata(context, 0));
        if (!known) {
            const TurkishCollation::LikePattern once(textView(argv[0]), escape);
            sqlite3_result_int(context, everything || once.matches(textView(argv[1])) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(context, known->everything || known->pattern.matches(textView(argv[1])) ? 1 : 0);
}

// A text's key in the Turkish order as a blob: grouping and sorting by it compare bytes, not
// call the collation for every pair of rows. Other values are their own key (numbers sort
// before texts as before, since blobs sort after them).
void sortKeyFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray key = TurkishCollation::sortKeyUtf8(text, sqlite3_value_bytes(argv[0]));
    sqlite3_result_blob(context, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

int collate(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return TurkishCollation::compareUtf8(static_cast<const char*>(a), lengthA, static_cast<const char*>(b), lengthB);
}

} // namespace

bool registerSqliteExtensions(sqlite3* db)
{
    struct Function {
        const char* name;
        int args;
        bool deterministic;
        void (*call)(sqlite3_context*, int, sqlite3_value**);
    };
    const Function functions[] = {
        {"GETDATE", 0, false, getDateFunction},  {"NEWID", 0, false, newIdFunction},
        {"LEN", 1, true, lenFunction},           {"TSQL_LEFT", 2, true, leftFunction},
        {"TSQL_RIGHT", 2, true, rightFunction},  {"LIKE", 2, true, likeFunction},
        {"LIKE", 3, true, likeFunction},         {"TSQL_SORTKEY", 1, true, sortKeyFunction},
    };
    // Double quotes name identifiers only, as on the server; a misspelt column is an error,
    // not a text.
    bool ok = sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr) == SQLITE_OK
        && sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr) == SQLITE_OK;
    for (const Function& f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        ok = sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.call, nullptr, nullptr, nullptr)
                == SQLITE_OK
            && ok;
    }
    TurkishCollation::prepare();
    const QByteArray collation = SqlDialect::collationName().toUtf8();
    ok = sqlite3_create_collation_v2(db, collation.constData(), SQLITE_UTF8, nullptr, collate, nullptr) == SQLITE_OK
        && ok;
    return registerTsqlFunctions(db) && ok;
}

} // namespace velmora
