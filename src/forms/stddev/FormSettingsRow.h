#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace velmora {

class DataSet;
class StdDevFields;
class TDDSet;

// The values a new FORMLAR row is made of: the form as designed.
struct NewFormSettings {
    QString formName;
    QString caption;
    bool maximized = false;
    QString defaultMaxRecords;        // DefaultMaxRecords, written unquoted
    QString recordCaption;            // StdKayitFormCaption (the caption when empty)
    QString detailCaption;            // StdDetayFormCaption (the caption when empty)
    bool listEditing = false;         // LGIRIS
    bool detailEditing = false;       // DGIRIS
    QString tableName;                // the list dataset's eTableName, eFilter, eColumns, eOrder
    QString filter;
    QString columns;
    QString order;
    int width = 0;
    int height = 0;
    QString dateBarCaption;           // TARIHALANI: the caption of the date bar
    int dateTag = 0;                  // TARIHARALIGI: the first date box's tag
};

// "INSERT INTO FORMLAR (...)VALUES (...)" of a new settings row.
QString NewFormSettingsSql(const NewFormSettings& values);
// "SELECT * FROM FORMLAR WHERE FORMADI=" + the quoted name in upper case.
QString FormSettingsSelectSql(const QString& formName);

// A settings row as the form applies it.
struct FormSettings {
    bool recordPageKept = false;   // KAYITSAYFASIAKTIF = 1
    QString detailTable, detailKey, masterKey;
    bool designActive = true;      // TASARIMAKTIF NULL or 1
    int windowState = 0;
    int width = 0;
    int height = 0;
    QString listCaption, recordCaption, detailCaption; // LBASLIK, KBASLIK, DBASLIK
    QString maxRecords;            // MAXKAYIT as text
    bool listEditing = false;      // LGIRIS = 1
    bool detailEditing = false;    // DGIRIS = 1
    QString dateField;             // TARIHALANI
    int dateTag = 0;               // TARIHARALIGI (0 for NULL)
    QString tabField;              // TABALAN
    int tabWidth = 0;
    QString tabSql;
    QString tabs;
    QString requiredFields;        // ZORUNLUALAN
    QString captionOverrides;      // ETIKETLER
};

// The current row of a FORMLAR query.
FormSettings ReadFormSettings(const DataSet& row);

// The page captions CTSG, CTSR, CTSD: the record and detail captions fall back to the list
// caption when their column equals LBASLIK. translate turns a caption into the user's language.
struct PageCaptions {
    QString list, record, detail;
};
PageCaptions PageCaptionsOf(const FormSettings& settings, const std::function<QString(const QString&)>& translate);

// The row's values in the form's fields (CTSG is listCaption): the detail table and its keys,
// the design switch, the page captions, the row limit, the date filter (active with a date
// field), the tabs, the required fields (also marked on the fields of the list when it is
// open) and whether the record page is kept.
void ApplyFormSettings(const FormSettings& settings, StdDevFields& fields, QString& listCaption,
                       const std::function<QString(const QString&)>& translate);

// The form's settings row: read, and made from the designed values when missing. Empty when
// there is still no row (the statements' failures are reported by the SQL routines); the
// form then keeps its design-time settings. qForm holds the row (a dataset of FSDM when null).
std::optional<FormSettings> LoadFormSettings(const NewFormSettings& design, TDDSet*& qForm);

// A dimension of the row applied when the form is created: the row's when above 100, else
// the designed one.
int CreatedDimension(int designed, int fromRow);

// The names of ZORUNLUALAN (split at commas, blanks trimmed, upper case): a field is
// required exactly when its whole name is listed.
QSet<QString> RequiredFieldNames(const QString& requiredFields);

// The pairs of ETIKETLER: each piece ended by ";" that holds "=" names a component and its
// text; pieces without "=" and text after the last ";" are left out.
QList<QPair<QString, QString>> CaptionOverrides(const QString& etiketler);

// The column layout file of a form: "Tnm" below the program folder, then the user's folder
// when layouts are kept per user (created when missing), then the form's name and "2.tnm".
QString LayoutFilePath(const QString& formName, bool perUser, const QString& userCode);

} // namespace velmora
