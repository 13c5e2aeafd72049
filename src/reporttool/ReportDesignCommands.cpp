/*
 * Carries out commands on a whole report definition: copying its layout through the clipboard,
 * cloning its database row and reloading it from the central copy. CopiedLayoutText and
 * CopiedLayoutId are a pair sharing one mark, and the id read back is what LoadCopiedLayout
 * expects. Cloning works on the database row alone, while the reload changes the definition in
 * place and borrows another connection for that time.
 */
#include "reporttool/ReportDesignCommands.h"

#include "core/data/TVelmoraDB.h"
#include "core/datamodule/ConnectionPreparation.h"
#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "platform/Errors.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/TVlmReportDesigner.h"

#include <QRegularExpression>

namespace velmora {
namespace {

const QString kCopyMark = QStringLiteral("~copyReport:");

// The names A and B become "[A], [B]".
QString bracketed(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out.append(QLatin1Char('[') + n + QLatin1Char(']'));
    return out.join(QStringLiteral(", "));
}

// RT_REPORTS' columns in their table order around TITLE, REPORTID and RPRNAME left out.
QString cloneStatement(const QString& database)
{
    const QStringList head = {QStringLiteral("KULLANICI_ID"), QStringLiteral("SOL"),       QStringLiteral("UST"),
                              QStringLiteral("GENISLIK"),     QStringLiteral("YUKSEKLIK"), QStringLiteral("BASLIK"),
                              QStringLiteral("MESAJ"),        QStringLiteral("SILINDI"),   QStringLiteral("RENK"),
                              QStringLiteral("GORUNURLUK"),   QStringLiteral("YENI_MI"),   QStringLiteral("TARIH"),
                              QStringLiteral("FIRMAID"),      QStringLiteral("STAKIPID"),  QStringLiteral("REPORTTYPE"),
                              QStringLiteral("MODULEID")};
    QStringList tail = {QStringLiteral("SQL"),        QStringLiteral("GRIDDESIGN"),    QStringLiteral("FRDESIGN"),
                        QStringLiteral("PAGEDESIGN"), QStringLiteral("STYLESNAME"),    QStringLiteral("DEFAULTFORMAT"),
                        QStringLiteral("PARENTID")};
    for (int n = 1; n <= 5; ++n)
        tail.append(QStringLiteral("VIEW%1").arg(n));
    tail.append(QStringLiteral("ORDERNO"));
    for (int n = 1; n <= 5; ++n)
        tail.append(QStringLiteral("VIEW%1_TITLE").arg(n));
    tail.append(QStringLiteral("PIVOTDESIGN"));
    for (int n = 1; n <= 5; ++n)
        tail.append(QStringLiteral("PIVOT_VIEW%1").arg(n));
    tail.append({QStringLiteral("MASTERGUID"), QStringLiteral("KEYFIELDS")});
    // Both column lists appear in the INSERT and the SELECT, so source and target columns line up
    // by construction. The question marks stand, in order, for the new GUID, the new title and the
    // GUID of the row to copy.
    return QStringLiteral("INSERT INTO %1..RT_REPORTS ([GUID], %2, [TITLE], %3, [RPRNAME]) SELECT ?, %2, ?, %3, NULL "
                          "FROM %1..RT_REPORTS WHERE [GUID] = ?")
        .arg(database, bracketed(head), bracketed(tail));
}

} // namespace

QString CopiedLayoutText(const TVlmReportDesigner& definition)
{
    return kCopyMark + reportGuidText(definition.ReportId());
}

QString CopiedLayoutId(const QString& clipboardText)
{
    // Both the mark and a well-formed GUID text after it are required; any other clipboard text
    // gives an empty id.
    const QString id = clipboardText.mid(kCopyMark.size());
    return clipboardText.startsWith(kCopyMark) && isReportGuidText(id) ? id : QString();
}

std::unique_ptr<TVlmReportDesigner> LoadCopiedLayout(const TVlmReportDesigner& editing, const QString& id)
{
    auto source = std::make_unique<TVlmReportDesigner>();
    // Connections and database name have to be in place before LoadReport. The edited definition
    // is only read, and the caller owns the new one.
    source->SetCnn(editing.Cnn());
    source->SetCnnList(editing.CnnList());
    source->FDBName = editing.FDBName;
    if (!source->LoadReport(id, false))
        return nullptr;
    return source;
}

QString ReportIdCallText(const TVlmReportDesigner& definition)
{
    return QStringLiteral("ShowReport('%1')").arg(reportGuidText(definition.ReportId()));
}

bool CloneReportRow(const TVlmReportDesigner& definition, const QString& database)
{
    const std::optional<QString> title =
        Prompter::instance().askText(QStringLiteral("Rapor Çoğalt"), QStringLiteral("Yani oluşacak rapor için başlık yazınız"),
                                     QStringLiteral("Kopyası - ") + definition.ReportCaption());
    if (!title)
        return false;
    // The name becomes part of the statement text, where a parameter cannot stand, so only
    // letters, digits and underscores pass, with no digit in front: "Firm_1" passes, "1Firm"
    // raises.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(database).hasMatch())
        throw AppError(QStringLiteral("Geçersiz veritabanı adı: %1").arg(database));
    TVelmoraDB* list = definition.CnnList();
    if (!list)
        throw AppError(QStringLiteral("Rapor bağlantısı tanımlı değil."));
    list->ensureConnected();
    // The values must keep the order of the question marks in cloneStatement.
    list->executeStatement(cloneStatement(database),
                           {reportGuidText(NewGuid()), *title, reportGuidText(definition.ReportId())});
    ShowMsg(QStringLiteral("Kopya rapor oluşturuldu!"));
    return true;
}

bool ReloadFromCentral(TVlmReportDesigner& definition)
{
    if (!definition.isThereServerCopy())
        throw AppError(QStringLiteral("Sunucuda kopyası bulunamadı!"));
    TVelmoraDB central(QStringLiteral("ZivraServerUpdate"));
    PrepareCentralReportConnection(central);
    central.open();
    // Whatever happens, the definition goes back to its own connections.
    struct Restore {
        // The members take their values when restore is created, before the connections are
        // switched below. The destructor runs on success, on false and on an exception. Since
        // restore is declared after central, it is destroyed first, and the definition never keeps
        // a pointer to a closed-down connection.
        TVlmReportDesigner& d;
        TVelmoraDB* cnn = d.Cnn();
        TVelmoraDB* cnnList = d.CnnList();
        QString dbName = d.FDBName;
        ~Restore()
        {
            d.SetCnn(cnn);
            d.SetCnnList(cnnList);
            d.FDBName = dbName;
        }
    } restore{definition};
    definition.SetCnn(&central);
    definition.SetCnnList(&central);
    definition.FDBName = QStringLiteral("STD_REPORTS");
    // A failed read returns before the flags below are touched.
    if (!definition.LoadReport(reportGuidText(definition.ReportId()), false))
        return false;
    definition.SetNew(false);
    definition.SetDesigned(true);
    return true;
}

} // namespace velmora
