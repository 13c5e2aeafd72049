/*
 * Moves a form's settings between its FORMLAR row and the form's fields. LoadFormSettings looks
 * for the row, inserts one from the designed values when there is none, and hands the row to
 * ReadFormSettings; ApplyFormSettings then copies the result into StdDevFields. The rest are small
 * rules for single values: window dimensions, required names, caption pairs and the layout file's
 * path. The form's name is put in upper case both when a row is written and when it is looked up,
 * so the two always agree.
 */
#include "forms/stddev/FormSettingsRow.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "forms/stddev/StdDevFields.h"
#include "platform/ProgramFolder.h"
#include "platform/dataset/DataSet.h"

#include <QDir>

namespace velmora {

namespace {

// A column the table does not have reads as empty text, so a FORMLAR table without some of these
// columns can still be read.
QString text(const DataSet& row, const char* name)
{
    const DataField* field = row.findField(QLatin1String(name));
    return field ? field->asString() : QString();
}

// Missing column and NULL both give 0, which callers treat as off or not set.
int number(const DataSet& row, const char* name)
{
    const DataField* field = row.findField(QLatin1String(name));
    return field && !field->isNull() ? field->asInteger() : 0;
}

// A missing column counts as NULL here, which makes the design switch default to on.
bool isNull(const DataSet& row, const char* name)
{
    const DataField* field = row.findField(QLatin1String(name));
    return !field || field->isNull();
}

} // namespace

QString NewFormSettingsSql(const NewFormSettings& v)
{
    const QString recordCaption = v.recordCaption.isEmpty() ? v.caption : v.recordCaption;
    const QString detailCaption = v.detailCaption.isEmpty() ? v.caption : v.detailCaption;
    // One entry for each column of the INSERT below, in the same order; a new column has to be
    // added in both places. The cuts to 150, 100 and 15 characters come before the quoting, so
    // they cannot remove a closing quote.
    const QStringList values{
        SQLQuote(v.formName.toUpper()),
        QStringLiteral("1"),
        SQLQuote(v.caption),
        v.maximized ? QStringLiteral("2") : QStringLiteral("0"),
        v.defaultMaxRecords,
        SQLQuote(v.caption),
        SQLQuote(recordCaption),
        SQLQuote(detailCaption),
        v.listEditing ? QStringLiteral("1") : QStringLiteral("0"),
        v.detailEditing ? QStringLiteral("1") : QStringLiteral("0"),
        SQLQuote(v.tableName),
        SQLQuote(v.filter.left(150)),
        SQLQuote(v.columns.left(100)),
        SQLQuote(v.order.left(15)),
        SQLFloat(v.width),
        SQLFloat(v.height),
        SQLQuote(v.dateBarCaption),
        QStringLiteral("0") + QString::number(v.dateTag),
    };
    return QStringLiteral("INSERT INTO FORMLAR (FORMADI, TASARIMAKTIF,CAPTION, WSTATE, MAXKAYIT, LBASLIK, KBASLIK, "
                          "DBASLIK, LGIRIS, DGIRIS, ETABLENAME, EFILTER, ECOLUMNS, EORDER,WIDTH,HEIGHT,TARIHALANI,"
                          "TARIHARALIGI )VALUES (")
           + values.join(u',') + u')';
}

QString FormSettingsSelectSql(const QString& formName)
{
    return QStringLiteral("SELECT * FROM FORMLAR WHERE FORMADI=") + SQLQuote(formName.toUpper());
}

FormSettings ReadFormSettings(const DataSet& row)
{
    FormSettings s;
    s.recordPageKept = number(row, "KAYITSAYFASIAKTIF") == 1;
    s.detailTable = text(row, "DETAYTABLO");
    s.detailKey = text(row, "DETAYKEY");
    s.masterKey = text(row, "MASTERKEY");
    // Unlike the other switches this one is on when nothing is stored, so NULL has to be told
    // apart from 0, which number() alone cannot do.
    s.designActive = isNull(row, "TASARIMAKTIF") || number(row, "TASARIMAKTIF") == 1;
    s.windowState = number(row, "WSTATE");
    s.width = number(row, "WIDTH");
    s.height = number(row, "HEIGHT");
    s.listCaption = text(row, "LBASLIK");
    s.recordCaption = text(row, "KBASLIK");
    s.detailCaption = text(row, "DBASLIK");
    s.maxRecords = QString::number(number(row, "MAXKAYIT"));
    s.listEditing = number(row, "LGIRIS") == 1;
    s.detailEditing = number(row, "DGIRIS") == 1;
    s.dateField = text(row, "TARIHALANI");
    s.dateTag = number(row, "TARIHARALIGI");
    s.tabField = text(row, "TABALAN");
    s.tabWidth = number(row, "TABGENISLIK");
    s.tabSql = text(row, "TABSQL");
    s.tabs = text(row, "TABS");
    s.requiredFields = text(row, "ZORUNLUALAN");
    s.captionOverrides = text(row, "ETIKETLER");
    return s;
}

std::optional<FormSettings> LoadFormSettings(const NewFormSettings& design, TDDSet*& qForm)
{
    // The outcome of the INSERT is not looked at; the second query decides whether a row exists.
    // Reading the new row back also means that a first start and later ones take their settings
    // from the same source. qForm is passed by reference and stays open on the row afterwards.
    if (!OpenQueryDataSet(qForm, FormSettingsSelectSql(design.formName))) {
        RunSQL(NewFormSettingsSql(design));
        if (!OpenQueryDataSet(qForm, QStringLiteral("SELECT  * FROM FORMLAR WHERE FORMADI=")
                                         + SQLQuote(design.formName.toUpper())))
            return std::nullopt;
    }
    return ReadFormSettings(*qForm);
}

PageCaptions PageCaptionsOf(const FormSettings& settings, const std::function<QString(const QString&)>& translate)
{
    PageCaptions captions;
    captions.list = translate(settings.listCaption);
    // The stored texts are compared before translation, and equal ones reuse the caption already
    // translated. A row inserted without a record caption holds the form's caption in both
    // columns, so its record page shows the list's caption.
    captions.record =
        settings.recordCaption != settings.listCaption ? translate(settings.recordCaption) : captions.list;
    captions.detail =
        settings.detailCaption != settings.listCaption ? translate(settings.detailCaption) : captions.list;
    return captions;
}

void ApplyFormSettings(const FormSettings& s, StdDevFields& f, QString& listCaption,
                       const std::function<QString(const QString&)>& translate)
{
    f.KayitSayfasiAktif = s.recordPageKept;
    f.DETAYTABLO = s.detailTable;
    f.DETAYKEY = s.detailKey;
    f.MASTERKEY = s.masterKey;
    f.TasarimAktif = s.designActive;
    const PageCaptions captions = PageCaptionsOf(s, translate);
    listCaption = captions.list;
    f.CTSR = captions.record;
    f.CTSD = captions.detail;
    f.FormMaxKayitSayisi = s.maxRecords;
    f.TarihFilitrelemeAlani = s.dateField;
    // The filter has no switch of its own in the row; naming a date field turns it on.
    f.TarihFiltresiAktif = !f.TarihFilitrelemeAlani.isEmpty();
    f.FilitrelemeAlani = s.tabField;
    f.TabGenisligi = s.tabWidth;
    f.TabSql = s.tabSql;
    f.Tabs = s.tabs;
    f.ZorunluAlan = s.requiredFields;
    // Fields can be marked only while the list is open; when it is closed, just the text in
    // ZorunluAlan is kept.
    if (f.tGrid && f.tGrid->isActive()) {
        const QSet<QString> required = RequiredFieldNames(f.ZorunluAlan);
        // Sets the mark both ways, so a field no longer listed loses it. Both sides are upper
        // case, which makes the match ignore case.
        for (int i = 0; i < f.tGrid->fieldCount(); ++i)
            f.tGrid->field(i).setRequired(required.contains(f.tGrid->field(i).fieldName().toUpper()));
    }
}

int CreatedDimension(int designed, int fromRow)
{
    // 100 itself still gives the designed size, 101 is taken from the row; a NULL column, read as
    // 0, also keeps the design.
    return fromRow > 100 ? fromRow : designed;
}

QSet<QString> RequiredFieldNames(const QString& requiredFields)
{
    QSet<QString> names;
    // " adi, Kodu,,ADI" gives ADI and KODU: empty parts are skipped and duplicates collapse in the
    // set.
    for (const QString& part : requiredFields.split(u','))
        if (!part.trimmed().isEmpty())
            names.insert(part.trimmed().toUpper());
    return names;
}

QList<QPair<QString, QString>> CaptionOverrides(const QString& etiketler)
{
    QList<QPair<QString, QString>> pairs;
    // split returns at least one piece even for empty text, so removeLast below has something to
    // remove. "A=1;B=2" yields only the pair A and 1.
    QStringList pieces = etiketler.split(u';');
    pieces.removeLast(); // the text after the last ";" is not a complete piece
    for (const QString& piece : pieces) {
        // Only the first "=" separates, so "Label1=a=b;" gives Label1 and "a=b"; the text may hold
        // further ones.
        const qsizetype equals = piece.indexOf(u'=');
        if (equals < 0)
            continue;
        pairs.append({piece.left(equals), piece.mid(equals + 1)});
    }
    return pairs;
}

QString LayoutFilePath(const QString& formName, bool perUser, const QString& userCode)
{
    // The common folder is made first even for a user's own layout, as the user's folder lies
    // inside it. A form named Stok gets the file Stok2.tnm.
    QString folder = ensureProgramSubFolder(QStringLiteral("Tnm"));
    if (perUser)
        folder = ensureProgramSubFolder(QStringLiteral("Tnm\\") + userCode);
    return folder + u'/' + formName + QStringLiteral("2.tnm");
}

} // namespace velmora
