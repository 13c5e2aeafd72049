/*
 * Reads and writes a form's design settings in an ini file, filling in defaults as it goes. The
 * readers go through readOrWrite() or readAndWriteBack(), which store a missing value and save at
 * once, so merely reading settings can write to disk and throw. Column sections are read by
 * columns(), which splits each entry with parseColumn(), and replaced by writeColumns(), which
 * joins them with columnValue(). All of them work on the one ini object that the constructor
 * opens.
 */
#include "forms/stdado/DesignFile.h"

#include "core/data/SqlDialect.h"
#include "platform/Errors.h"
#include "platform/ProgramFolder.h"

#include <QDir>

namespace velmora {

namespace {

const QString kGenel = QStringLiteral("Genel");
const QString kBaslik = QStringLiteral("Başlık");
const QString kTabs = QStringLiteral("Ilk Formdaki Tab Ayarlari");

} // namespace

// The comma operator makes the folder before the path is built and the ini object constructed, so
// a later save has a folder to write into.
StdAdoDesignFile::StdAdoDesignFile(const QString& formName)
    : m_ini((ensureProgramSubFolder(QStringLiteral("Tnm")), programPath(relativePath(formName))))
{
}

// Only eight characters count: TFLangDict gives Tnm\TFLangDi.tnm, and forms whose names share
// their first eight characters share one file.
QString StdAdoDesignFile::relativePath(const QString& formName)
{
    return QStringLiteral("Tnm\\") + formName.left(8) + QStringLiteral(".tnm");
}

DesignColumn StdAdoDesignFile::parseColumn(const QString& field, const QString& value)
{
    DesignColumn column;
    column.field = field;
    const int comma = value.indexOf(QLatin1Char(','));
    if (comma < 0)
        return column;
    // Everything after the first comma has to be the number: "Kod,80" gives caption Kod and width
    // 80, while "Kod,Ad,80" gives Kod and the fallback 30, because "Ad,80" is no number.
    column.caption = value.left(comma);
    bool ok = false;
    const int width = value.mid(comma + 1).trimmed().toInt(&ok);
    column.width = ok ? width : 30;
    return column;
}

QString StdAdoDesignFile::columnValue(const QString& caption, int width)
{
    return caption + QLatin1Char(',') + QString::number(width);
}

void StdAdoDesignFile::save()
{
    if (!m_ini.save())
        throw AppError(QStringLiteral("Dosyaya yazılamadı: %1").arg(QDir::toNativeSeparators(m_ini.path())));
}

// An empty value counts as missing, so a key cannot be kept blank here when its default has text.
// With an empty default the key is written and saved on each call.
QString StdAdoDesignFile::readOrWrite(const QString& section, const QString& key, const QString& defaultValue)
{
    const QString value = m_ini.readString(section, key);
    if (!value.isEmpty())
        return value;
    m_ini.writeString(section, key, defaultValue);
    save();
    return defaultValue;
}

QString StdAdoDesignFile::readAndWriteBack(const QString& section, const QString& key, const QString& defaultValue)
{
    QString value = m_ini.readString(section, key);
    if (value.isEmpty())
        value = defaultValue;
    // Writes only when the key is absent or an empty value was replaced by the default, which
    // spares a save on the usual read. With an empty default the blank key is created once and
    // then left alone.
    if (!m_ini.valueExists(section, key) || m_ini.readString(section, key) != value) {
        m_ini.writeString(section, key, value);
        save();
    }
    return value;
}

bool StdAdoDesignFile::readMaximised()
{
    return readOrWrite(QStringLiteral("Gorunum"), QStringLiteral("Ilk Form Buyuklugu (1:Normal,2:Max)"),
                       QStringLiteral("1"))
           == QLatin1String("2");
}

QString StdAdoDesignFile::readMaxRecords(const QString& currentDefault)
{
    // A limit that is no count is left in the file as written and not used.
    const QString limit = readOrWrite(QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt"), currentDefault);
    return IsRowLimit(limit) ? limit : currentDefault;
}

DesignSettings StdAdoDesignFile::readSettings(const QString& formCaption, bool detailGrid, bool* detailReadOnly)
{
    DesignSettings s;
    // The two date keys are read, and so created, only while the filter is on; a new file shows
    // just the switch, set to 0.
    if (readOrWrite(kGenel, QStringLiteral("Tarih Filitresi Aktif"), QStringLiteral("0")) == QLatin1String("1")) {
        s.dateFilterActive = true;
        s.dateField = readOrWrite(kGenel, QStringLiteral("Tablodaki Tarih Alaninin Adi"), QStringLiteral("TARIH"))
                          .toUpper();
        s.dateFieldHasTime
            = readOrWrite(kGenel, QStringLiteral("Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor"),
                          QStringLiteral("0"))
              == QLatin1String("1");
    }
    // Read without a default: a file with no such section gives no required fields and nothing is
    // written.
    s.requiredFields = m_ini.keys(QStringLiteral("Zorunlu Alanlar"));
    s.listCaption = readOrWrite(kBaslik, QStringLiteral("Liste Başlığı"), formCaption);
    s.recordCaption = readOrWrite(kBaslik, QStringLiteral("Kart Başlığı"), formCaption);
    s.detailCaption = readOrWrite(kBaslik, QStringLiteral("Detay Başlığı"), formCaption);
    s.listReadOnly = readAndWriteBack(kGenel, QStringLiteral("Listeden Bilgi Girilemesin"), QStringLiteral("0"))
                     == QLatin1String("1");
    if (detailGrid) {
        const bool ro = readAndWriteBack(kGenel, QStringLiteral("Detay Listeden Bilgi Girilemesin"),
                                         QStringLiteral("0"))
                        == QLatin1String("1");
        if (detailReadOnly)
            *detailReadOnly = ro;
    }
    // The empty default puts a blank key in the file, and the other tab settings are not touched
    // until someone fills it.
    s.tabField = readAndWriteBack(kTabs, QStringLiteral("Tab de kullanilacak Alan"), QString());
    if (!s.tabField.isEmpty()) {
        bool ok = false;
        s.tabWidth = readAndWriteBack(kTabs, QStringLiteral("Tab Genisligi"), QStringLiteral("0")).toInt(&ok);
        if (!ok)
            s.tabWidth = 0;
        s.tabSql = m_ini.readString(kTabs, QStringLiteral("SQL"));
        if (s.tabSql.isEmpty()) {
            // Gaps in the numbering are skipped: with only keys 1 and 5 filled, the list holds
            // those two values in that order.
            for (int n = 1; n <= 100; ++n) {
                const QString value = m_ini.readString(kTabs, QString::number(n));
                if (!value.isEmpty())
                    s.tabValues << value;
            }
        }
    }
    return s;
}

std::vector<DesignColumn> StdAdoDesignFile::columns(const QString& section) const
{
    std::vector<DesignColumn> result;
    for (const QString& key : m_ini.keys(section))
        result.push_back(parseColumn(key, m_ini.readString(section, key)));
    return result;
}

void StdAdoDesignFile::writeColumns(const QString& section, const std::vector<DesignColumn>& columns)
{
    // Erasing first drops the entries of columns that are no longer in the list; writing alone
    // would leave them behind.
    m_ini.eraseSection(section);
    for (const DesignColumn& column : columns)
        m_ini.writeString(section, column.field, columnValue(column.caption, column.width));
    save();
}

void StdAdoDesignFile::writeRequired(const std::vector<DesignColumn>& required)
{
    // The section is not erased, so entries already there for other fields stay.
    for (const DesignColumn& column : required)
        m_ini.writeString(QStringLiteral("Zorunlu Alanlar"), column.field, column.caption);
    save();
}

} // namespace velmora
