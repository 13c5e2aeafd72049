/*
 * Works out the folder and list mask for a row's documents and puts the documents window on them.
 * show() takes the registered "FStdBelge" form or creates one, asks targetFor() for the target and
 * makes the folder. It sets both fields before it shows the window, because TFStdBelge::FormShow()
 * reads them.
 */
#include "forms/documents/DocumentsWindow.h"

#include "core/util/ProgramFolders.h"
#include "core/settings/SettingsSeams.h"
#include "core/ui/FormRegistry.h"
#include "forms/documents/TFStdBelge.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"

#include <QDir>

namespace velmora {

namespace {

// A record key as one folder name: separators and "." / ".." would lead out of the
// documents folder.
QString folderNameOf(const QString& key)
{
    // "12/3" becomes "12_3" and ".." becomes "__", while "a.b" keeps its dot.
    QString name = key.trimmed();
    name.replace(u'/', u'_');
    name.replace(u'\\', u'_');
    // Without a name of its own, an empty key would land in the form's folder, among the folders
    // of the other keys.
    if (name.isEmpty())
        return QStringLiteral("00");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name.replace(u'.', u'_');
    return name;
}

} // namespace

DocumentsWindow::Target DocumentsWindow::targetFor(const QString& formName, const QString& key,
                                                   const QString& documentNo)
{
    auto& seams = settingsSeams();
    Target target;
    if (seams.getConfig(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Sabit Bir Klasorde Kullaniliyor"),
                        QStringLiteral("0"))
        != QLatin1String("1")) {
        target.folder = GetProgramSubFolder(QStringLiteral("BELGELER")) + folderNameOf(formName) + u'/'
                        + folderNameOf(key) + u'/';
        return target;
    }
    const QString configured = seams.getConfig(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Klasoru"),
                                               GetProgramSubFolder(QStringLiteral("BELGELER")));
    target.folder = PathResolver::resolve(programFolder(), configured);
    if (!target.folder.endsWith(u'/'))
        target.folder += u'/';
    // An empty documentNo gives "*", which lets every file through.
    target.mask = documentNo + u'*';
    return target;
}

TFStdBelge* DocumentsWindow::show(const QString& formName, const QString& key, const QString& documentNo)
{
    auto* window = qobject_cast<TFStdBelge*>(FormRegistry::findForm(QStringLiteral("FStdBelge")));
    if (!window)
        window = new TFStdBelge;
    const Target target = targetFor(formName, key, documentNo);
    // mkpath() also succeeds for a folder that exists already; on failure the window's fields keep
    // their earlier values.
    if (!QDir().mkpath(target.folder))
        throw AppError(QStringLiteral("'%1' klasörü oluşturulamadı.").arg(target.folder));
    window->HedefDizin = target.folder;
    window->HdfFilterFileExt = target.mask;
    window->show();
    window->raise();
    return window;
}

} // namespace velmora
