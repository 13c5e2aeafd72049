/*
 * Keeps what a user changes on a list form in two places: column layouts in an ini file, and
 * window size, state and required fields in the form's FORMLAR row. File failures are raised as
 * AppError with the path in the text, while the statements go through RunSQL.
 */
#include "forms/stddev/ListFormLayout.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/util/ProgramFolders.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/PathResolver.h"
#include "platform/grid/ui/GridLayoutStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora {

QString ListFormLayout::path() const
{
    return PathResolver::resolve(GetProgramSubFolder(QString()), file);
}

void ListFormLayout::save(const std::vector<std::pair<QString, GridView*>>& grids) const
{
    const QString target = path();
    const QString folder = QFileInfo(target).absolutePath();
    // The folder may not exist before the first save; mkpath also succeeds when it is already
    // there.
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("Klasör oluşturulamadı: %1").arg(folder));
    IniFile ini(target);
    // The present contents are loaded before the grids are written into them. Going on after a
    // failed read could replace the file with only the grids of this call.
    if (ini.exists() && !ini.reload())
        throw AppError(QStringLiteral("Kolon tasarım dosyası okunamadı: %1").arg(target));
    for (const auto& [name, grid] : grids)
        if (grid)
            GridLayoutStore::save(*grid, ini, name);
    if (!ini.save())
        throw AppError(QStringLiteral("Kolon tasarım dosyası yazılamadı: %1").arg(target));
}

void ListFormLayout::remove() const
{
    const QString target = path();
    // A file that does not exist counts as removed.
    if (QFile::exists(target) && !QFile::remove(target))
        throw AppError(QStringLiteral("Kolon tasarım dosyası silinemedi: %1").arg(target));
}

std::optional<ListFormLayout::StoredSize> ListFormLayout::storedSize(const QString& formName)
{
    if (!FSDM)
        return std::nullopt;
    // The rows are read from the shared query FSDM->q, so no other statement may use it before the
    // values are taken.
    RunSQL(QStringLiteral("SELECT WIDTH ,HEIGHT, WSTATE FROM FORMLAR WHERE FORMADI=") + SQLQuote(formName));
    TDDSet& q = FSDM->q;
    if (!q.isActive() || q.isEmpty())
        return std::nullopt;
    StoredSize stored;
    stored.maximized = q.fieldByName(QStringLiteral("WSTATE")).asInteger() == 2;
    const int w = q.fieldByName(QStringLiteral("WIDTH")).asInteger();
    const int h = q.fieldByName(QStringLiteral("HEIGHT")).asInteger();
    // A size counts only with both dimensions set; with 0 in either, the state is still returned
    // but size keeps its default.
    if (w != 0 && h != 0)
        stored.size = QSize(w, h);
    return stored;
}

void ListFormLayout::saveSize(const QString& formName, int state, const QSize& size)
{
    // The name is appended after the arg calls, so a "%1" inside it is not taken for a
    // placeholder.
    RunSQL(QStringLiteral("UPDATE FORMLAR SET WSTATE=%1, WIDTH = %2,HEIGHT = %3 WHERE FORMADI=")
               .arg(state)
               .arg(size.width())
               .arg(size.height())
           + SQLQuote(formName));
}

void ListFormLayout::saveRequiredFields(const QString& formName, const QString& fields)
{
    RunSQL(QStringLiteral("UPDATE FORMLAR SET ZORUNLUALAN=") + SQLQuote(fields) + QStringLiteral(" WHERE FORMADI=")
           + SQLQuote(formName));
}

void ListFormLayout::deleteSettings(const QString& formName)
{
    // Upper case, as the settings row is inserted.
    const QString name = SQLQuote(formName.toUpper());
    // The FORMDETAY rows go first, so a failure in between cannot leave them without their FORMLAR
    // row.
    RunSQL(QStringLiteral("DELETE FROM FORMDETAY WHERE FORMADI=") + name);
    RunSQL(QStringLiteral("DELETE FROM FORMLAR WHERE FORMADI=") + name);
}

} // namespace velmora
