#pragma once

#include <QString>
#include <functional>

namespace velmora {

class TVelmoraDB;

// The dictionary tables of the setup database:
//   LANGDICT  ID (identity), APPNAME (20; the application name of a caption row, NULL on a
//             message row), TYPE (0 caption, 1 message), TR (300; the folded key), one
//             column of 500 per language named by its code (EN, DE, ...), NOTE (50);
//             unique index LANGDICT_IDX on (APPNAME, TYPE, TR)
//   LANGCODE  LANGCODE, LANGNAME: the languages the login offers
//   LANGSENT, LANGSENTD  translations of whole sentences (read only here)
// Every value goes into the statements bound; a language code goes in as a column name only
// when it is two or three letters (LanguageColumn).

// The connection the dictionary routines run on: the one of the standard data module that
// holds the dictionary tables (its setup connection on SQL Server, its main connection on the
// local file), set when the module starts and taken away when it goes (nullptr). Until then nothing is read
// from or written to a database: the dictionaries live in memory only (a load leaves them
// empty, a message has no translation, the writers change only the in-memory maps).
void SetDictionaryConnection(TVelmoraDB* connection);
TVelmoraDB* DictionaryConnection();

// The dictionary's parts of the schema, made from the schema's definitions: the column of a
// language LANGDICT lacks, and the unique index LANGDICT_IDX. The standard data module
// installs them; without them neither is made. Each reads the catalogue and raises AppError
// with its statement when it cannot make its part.
struct DictionarySchema {
    std::function<void(TVelmoraDB& db, const QString& languageCode)> ensureLanguageColumn;
    std::function<void(TVelmoraDB& db)> ensureIndex;
};
void SetDictionarySchema(DictionarySchema schema);

// The column of a language in LANGDICT, bracket-quoted and upper-cased ("en" -> "[EN]");
// AppError for anything but two or three letters a to z.
QString LanguageColumn(const QString& code);

// The application name of caption rows: empty text (not NULL) for this program.
QString DictAppName();

// Rebuilds the caption dictionary for UserLanguage (nothing for Turkish or no language):
// adds the language's column to LANGDICT when it is missing, reads every caption row of
// DictAppName with a translation (the first row of a folded key wins), and empties the
// message cache.
void LoadDictionary();

// The translation of the message key, fetched into the message cache; key itself when there
// is none (or the language is Turkish or none).
QString LookupMessage(const QString& key);

// Files the caption text without a translation, once: a row is added only when none has its
// folded key. Nothing for an empty text or while the language is Turkish.
void AddDictWord(const QString& text);

// SetDictWord is declared in Translate.h. Nothing happens for an empty key or translation or
// while the language is Turkish (the key column is never written as a translation).

// Creates the unique index of LANGDICT when it is missing and seeds LANGCODE with its nine
// languages when it is empty (a failure of either is written to the error log: the dictionary
// works without them). Without the table LANGCODE, or when the
// connection cannot be made, it shows the error "Tablo bulunamadı önce genel bakımı
// çalıştırınız." and ends the action.
void PrepareDictionaryTables();

// The translation of a sentence (passed trimmed, folded and upper-cased, as LANGSENT holds
// it) into langCode from LANGSENT/LANGSENTD; text itself when there is none, or when text or
// langCode is empty (then the database is not touched).
QString TranslateSentence(const QString& text, const QString& langCode);

} // namespace velmora
