/*
 * Answers whether a code holds a right on a form, from a cache of digit strings shared by the
 * whole process. HasRight looks the entry up and on a miss lets UserRights load it, from the
 * rights row or else from UserLevel.
 */
#include "core/rights/UserRights.h"

#include "core/rights/FormGlobals.h"
#include "core/rights/RightsSource.h"

#include <QHash>
#include <optional>

namespace velmora {

namespace {

std::optional<QHash<QString, QString>>& cache()
{
    static std::optional<QHash<QString, QString>> rights;
    return rights;
}

std::optional<QString> readRow(const QString& code, const QString& form)
{
    RightsSource* source = RightsSource::instance();
    // Exceptions of the source are not caught here, unlike in ReadFormRights: the row that failed
    // is not cached.
    return source ? source->readRights(code, form) : std::nullopt;
}

QString rightsKey(const QString& code, const QString& form)
{
    return code + u'-' + form;
}

} // namespace

QString LevelFormDigits(int level)
{
    QString digits;
    if (level >= 1)
        digits += QLatin1String("1");
    if (level >= 2)
        digits += QLatin1String("256789");
    if (level >= 3)
        digits += QLatin1String("3");
    if (level >= 4)
        digits += QLatin1String("4");
    // Level 2 gives "1256789" and level 3 "12567893". The digits need not ascend, since HasRight
    // only tests whether one is contained.
    return digits;
}

QString LevelMenuDigits(int level)
{
    return level > 0 ? QStringLiteral("123456789") : QString();
}

void UserRights(const QString& code, const QString& form)
{
    if (!cache())
        cache().emplace();
    // Code and form go to the database as bound values, so a caption with an apostrophe is
    // asked for as it stands and filed under the caption unchanged.
    const QString menuForm = form + QStringLiteral(" MENU");
    // A row without digits still counts as a row and grants nothing; only a missing one falls back
    // to the level. That fallback is cached too, so a later change of UserLevel shows only after a
    // reload or ClearRightsCache.
    const std::optional<QString> formRow = readRow(code, form);
    (*cache())[rightsKey(code, form)] = formRow ? *formRow : LevelFormDigits(UserLevel);
    const std::optional<QString> menuRow = readRow(code, menuForm);
    (*cache())[rightsKey(code, menuForm)] = menuRow ? *menuRow : LevelMenuDigits(UserLevel);
}

bool HasRight(const QString& code, const QString& form, QChar digit)
{
    if (!cache())
        cache().emplace();
    const QString key = rightsKey(code, form);
    auto found = cache()->constFind(key);
    if (found == cache()->constEnd()) {
        UserRights(code, form);
        // The first lookup ended at constEnd and the load has changed the hash, so the entry must
        // be looked up again.
        found = cache()->constFind(key);
        if (found == cache()->constEnd())
            return false;
    }
    return found->contains(digit);
}

bool HasListRight(const QString& code, const QString& form)
{
    return HasRight(code, form, u'1');
}

bool HasEditRight(const QString& code, const QString& form)
{
    return HasRight(code, form, u'3');
}

bool HasSelectRight(const QString& code, const QString& form)
{
    return HasRight(code, form, u'5');
}

bool ClearRightsCache()
{
    if (!cache())
        return false;
    cache()->clear();
    return true;
}

} // namespace velmora
