/*
 * Runs band report designs and builds such designs out of text layouts. For a run, prepare hands
 * the bound links and the registered functions to an engine, and the PDF export sends the finished
 * pages on to a stream. For a conversion, Duzenle reads and parses the layout through the shared
 * LayoutConversion, then lays columns, totals and titles onto the template held in fr. Both paths
 * use the same fr and the same links, so a converted layout can be prepared like any other design.
 * Links have to be bound beforehand, because conversion looks up field names and kinds through
 * frDB.
 */
#include "reports/band/TFFastReport3.h"

#include "core/datamodule/DataModuleIdentity.h"
#include "core/datamodule/QueryUtilities.h"
#include "core/datamodule/TFSDM.h"
#include "core/util/AmountInWords.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "platform/report/DataSetBandSource.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextObject.h"
#include "reports/CoreReportServices.h"
#include "reports/ReportContext.h"
#include "reports/band/BuiltInDesign.h"
#include "reports/band/ScriptMailCall.h"
#include "reports/mail/ReportMail.h"

#include <QFileInfo>

namespace velmora {

namespace {

using namespace report;

// A query of a design's data page, read on the main connection; the source owns its dataset.
class QueryBandSource final : public BandDataSource {
public:
    // The dataset must not be null, as it is dereferenced at once.
    explicit QueryBandSource(std::unique_ptr<TDDSet> dataSet)
        : m_dataSet(std::move(dataSet))
        , m_source(*m_dataSet)
    {
    }
    int fieldCount() const override { return m_source.fieldCount(); }
    QString fieldName(int index) const override { return m_source.fieldName(index); }
    BandFieldKind fieldKind(int index) const override { return m_source.fieldKind(index); }
    QVariant value(int index) const override { return m_source.value(index); }
    QString displayText(int index) const override { return m_source.displayText(index); }
    void first() override { m_source.first(); }
    void next() override { m_source.next(); }
    bool eof() const override { return m_source.eof(); }
    int count() const override { return m_source.count(); }

private:
    // Must stay declared before m_source: members are built in this order and m_source is built on
    // *m_dataSet. Destruction runs the other way, so the dataset outlives its reader.
    std::unique_ptr<TDDSet> m_dataSet;
    DataSetBandSource m_source;
};

QString fieldExpression(const QString& field)
{
    // TUTAR becomes frDB."TUTAR". Callers add square brackets where the expression stands in a
    // text object; a group condition takes it bare.
    return QStringLiteral("frDB.\"%1\"").arg(field);
}

bool isFloat(BandFieldKind kind)
{
    return kind == BandFieldKind::Float || kind == BandFieldKind::Currency;
}

// The decimals of a fractional column: those its marker asks ("|3", "~1"), else two, where the
// marker asks none (">", "+": the whole-number markers older generated layouts put on prices).
int columnDecimals(const QString& dFormat)
{
    const qsizetype point = dFormat.indexOf(QLatin1Char('.'));
    // In "###,###.###" the point is at position 7 of 11 characters, which leaves 11 - 7 - 1 = 3
    // decimals.
    return point < 0 ? 2 : int(dFormat.size() - point - 1);
}

TextObject* textObject(Report& design, const QString& name)
{
    return design.find<TextObject>(name);
}

ReportFont font(double points, const QColor& color = Qt::black)
{
    ReportFont f;
    f.pointSize = points;
    f.color = color;
    return f;
}

ReportServices& programServices()
{
    // Built on first use and shared by the forms made with the default constructor.
    static CoreReportServices services;
    return services;
}

} // namespace

TFFastReport3::TFFastReport3() : TFFastReport3(programServices(), ReportContext::current()) {}

TFFastReport3::TFFastReport3(ReportServices& services, ReportContext& context)
    : m_services(services)
    , m_context(context)
{
    setObjectName(QStringLiteral("FFastReport3"));
    // Without the data module the form still comes up, with its queries unconnected and the branch
    // link unbound.
    TVelmoraDB* main = FSDM ? &FSDM->DB : nullptr;
    for (TDDSet* query : {&qFRD, &QFRD2, &QFRD3}) {
        query->setConnection(main);
        if (FSDM)
            query->setMaster(&FSDM->q);
    }
    qFRD.setName(QStringLiteral("qFRD"));
    QFRD2.setName(QStringLiteral("QFRD2"));
    QFRD3.setName(QStringLiteral("QFRD3"));
    if (FSDM)
        frDBSube.setDataSet(&FSDM->tSube);
    loadBuiltInDesign();
    FormCreate();
}

TFFastReport3::~TFFastReport3()
{
    // PrepareForm returns whatever this global holds, so a destroyed form must not stay in it.
    if (FFastReport3 == this)
        FFastReport3 = nullptr;
}

TFFastReport3& TFFastReport3::PrepareForm(int ACurrentRecordId)
{
    if (!FFastReport3)
        FFastReport3 = new TFFastReport3();
    // Set on every call, also for a form that already exists; GetRecordId reads the member when a
    // report evaluates it and so sees the latest record.
    FFastReport3->FCurrentRecordId = ACurrentRecordId;
    return *FFastReport3;
}

std::vector<FastReportDataLink*> TFFastReport3::dataLinks()
{
    // The links prepare offers to the engine; one that is left out here cannot be read by a
    // design.
    return {&frDB, &frDB2, &frDB3, &frDB4, &frDB5, &frDB6, &frDBSube};
}

void TFFastReport3::loadBuiltInDesign()
{
    BuiltInDesign::build(fr);
}

void TFFastReport3::FormCreate()
{
    registerFunctions();
    frxPDFExport1.author = QStringLiteral("FastReport");
    frxPDFExport1.subject = QStringLiteral("FastReport PDF export");
    // Assigned after author and subject are set, so that a mailed PDF carries them as well.
    frxMailExport1.pdf = frxPDFExport1;
    // Carries the mail data from the report library's structure to the program's own of the same
    // name, where login is called userName and message is called text.
    frxMailExport1.onSend = [this](const report::MailExportInfo& info, const QStringList& files) {
        velmora::MailExportInfo mail;
        mail.server = info.server;
        mail.port = info.port;
        mail.userName = info.login;
        mail.password = info.password;
        mail.fromAddress = info.fromAddress;
        mail.fromName = info.fromName;
        mail.address = info.address;
        mail.subject = info.subject;
        mail.company = info.company;
        mail.text = info.message;
        mail.exportedFiles = files;
        // rows() is null for a link bound to a dataset or a band source, so the mail code gets
        // rows only from links bound with setRows.
        const QString error = ReportMail::instance().frxMailExport1SendMail(mail, frDB.rows(), frDB2.rows());
        // Emptied whether or not an error text came back, so the recipient and password of one
        // report do not carry over to the next.
        frxMailExport1.info = report::MailExportInfo();
        return error;
    };
}

void TFFastReport3::registerFunctions()
{
    const QString category = QStringLiteral("Velmora");
    auto info = [&](const char* declaration, const QString& description) {
        return ReportRegistry::FunctionInfo{QString::fromUtf8(declaration), description, category};
    };
    frFunctions.registerFunction(
        QStringLiteral("SetMailExportInfo"),
        [this](const QVariantList& args) {
            // A call with too few arguments reads the absent ones as empty text.
            auto arg = [&](int i) { return i < args.size() ? args.at(i).toString() : QString(); };
            SetMailExportInfo(arg(0), arg(1), arg(2), arg(3));
            return QVariant(QString());
        },
        info("function SetMailExportInfo(a,b,c,d:string):string",
             QStringLiteral("Mail ile export etmek için parametreleri belirler. Alıcı Mail Adresi, Konu, Gönderen "
                            "Mail Adresi, Gönderen Adı")));
    frFunctions.registerFunction(
        QStringLiteral("Yaziyla"),
        [](const QVariantList& args) { return QVariant(AmountInWords(args.isEmpty() ? 0 : args.first().toDouble())); },
        info("function Yaziyla(Sayi:Extended):string", QStringLiteral("Sayıyı yazıya çevirir.")));
    frFunctions.registerFunction(
        QStringLiteral("GetRecordId"), [this](const QVariantList&) { return QVariant(FCurrentRecordId); },
        info("function GetRecordId:integer", QStringLiteral("Seçili yada aktif kaydın kayıt numarasını verir.")));
    // This program keeps no working period: the period's year, month and company are 0.
    frFunctions.registerFunction(QStringLiteral("AktifDonemYil"), [](const QVariantList&) { return QVariant(0); },
                                 info("function AktifDonemYil:Variant", QStringLiteral("Personel Aktif Yil Getirir")));
    frFunctions.registerFunction(QStringLiteral("AktifDonemAy"), [](const QVariantList&) { return QVariant(0); },
                                 info("function AktifDonemAy:Variant", QStringLiteral("Personel Aktif Ay Getirir")));
    frFunctions.registerFunction(
        QStringLiteral("AktifDonemFirmaID"), [](const QVariantList&) { return QVariant(0); },
        info("function AktifDonemFirmaID:Variant", QStringLiteral("Personel Aktif Firma Getirir")));
    frFunctions.registerFunction(
        QStringLiteral("AktifUserID"), [](const QVariantList&) { return QVariant(FSDM ? FSDM->UserID : QString()); },
        info("function AktifUserID:Variant", QStringLiteral("Aktif User ID Getirir")));
    frFunctions.registerFunction(
        QStringLiteral("AktifSubeID"), [](const QVariantList&) { return QVariant(FSDM ? FSDM->DB.eSUBEID : QString()); },
        info("function AktifSubeID:Variant", QStringLiteral("Aktif Sube Bilgisi Getirir")));
    frFunctions.registerVariable(QStringLiteral("USER"), [this] { return frGetValue(QStringLiteral("USER")); });
}

QVariant TFFastReport3::frGetValue(const QString& name)
{
    if (name.compare(QLatin1String("USER"), Qt::CaseInsensitive) == 0)
        return m_services.UserCode();
    // An invalid value for names other than USER.
    return QVariant();
}

void TFFastReport3::frBeginDoc(Report& design)
{
    if (m_services.GetConfig(QStringLiteral("Raporlar"), QStringLiteral("Raporlarda Sube Grup/Master/Footer Gorunmesin"),
                             QStringLiteral("0"))
        != QLatin1String("1"))
        return;
    for (const QString& name : {QStringLiteral("SubeFooter"), QStringLiteral("SubeMaster"), QStringLiteral("SubeHeader")}) {
        // A design need not contain these bands; those it lacks are passed over.
        if (ReportNode* node = design.findObject(name))
            node->setVisible(false);
    }
}

void TFFastReport3::SetMailExportInfo(const QString& a, const QString& b, const QString& c, const QString&)
{
    auto setting = [this](const QString& key, const QString& defaultValue) {
        return m_services.GetConfig(QStringLiteral("MailServer"), key, defaultValue);
    };
    report::MailExportInfo& info = frxMailExport1.info;
    // The arguments supply recipient, subject and message text; the server, the login and the
    // sender come from the MailServer settings.
    info.address = a;
    info.subject = b;
    info.server = setting(QStringLiteral("Mail Server Host"), QString()).trimmed();
    // Port 587 unless configured otherwise; a setting that is no number becomes 0.
    info.port = setting(QStringLiteral("Mail Server Port"), QStringLiteral("587")).trimmed().toInt();
    info.login = setting(QStringLiteral("Mail Server UserName"), QString());
    info.password = setting(QStringLiteral("Mail Server Password"), QString());
    info.fromAddress = setting(QStringLiteral("Standart GÖnderen Email Adresi"), QString());
    info.fromName = setting(QStringLiteral("Standart GÖnderen Adı"), QStringLiteral("Zivra Bilişim"));
    info.message = c;
}

bool TFFastReport3::prepare(PreparedReport& out, const PrepareOptions& options)
{
    // The script itself is not executed, so its mail call is carried out here, before the run. All
    // four positions exist because find returns a list only when it has exactly four. Without a
    // call the mail data stays as it was.
    if (const std::optional<QStringList> call = ScriptMailCall::find(fr.scriptText()))
        SetMailExportInfo(call->at(0), call->at(1), call->at(2), call->at(3));

    // Only the links the design names are opened: a link that opens its data would read
    // its table for every report otherwise.
    QStringList used = fr.dataSetNames();
    fr.visit([&used](ReportNode& node) {
        if (auto* band = dynamic_cast<ReportBand*>(&node); band && !band->dataSetName().isEmpty())
            used.append(band->dataSetName());
        return true;
    });
    ReportEngine engine(fr, &frFunctions);
    for (FastReportDataLink* link : dataLinks()) {
        // This test has to precede source(), which opens the dataset of a link that opens its
        // data. Links that do not open anything are offered even when the design does not name
        // them. Names are compared without case.
        if (!link->isBound() || (link->opensDataSet() && !used.contains(link->userName(), Qt::CaseInsensitive)))
            continue;
        engine.setDataSource(link->userName(), link->source());
    }
    PrepareOptions run = options;
    // The assignment replaces the caller's hook, so that hook is captured and called from inside.
    // It runs after the branch bands are hidden and can therefore still change them.
    run.beginDocument = [this, caller = options.beginDocument](Report& design) {
        frBeginDoc(design);
        if (caller)
            caller(design);
    };
    // The main connection serves only as the default; a caller that brings its own runQuery keeps
    // it.
    if (!run.runQuery) {
        run.runQuery = [](const QString&, const QString& sql) -> std::unique_ptr<BandDataSource> {
            return std::make_unique<QueryBandSource>(OpenNewQuery(sql));
        };
    }
    return engine.prepare(out, run);
}

void TFFastReport3::prepareInto(report::PdfPageStream& stream, const report::PrepareOptions* options)
{
    PrepareOptions run = options ? *options : PrepareOptions();
    // Set on a copy, so the caller's options stay unchanged. A pageDone the caller had put there
    // is not called during this run.
    run.pageDone = [&stream](const PreparedPage& page) { stream.add(page); };
    PreparedReport rest; // notes and printer only: the pages went to the stream
    // A run that did not finish must not leave its partial pages as a complete document.
    if (!prepare(rest, run))
        stream.abandon();
}

bool TFFastReport3::exportPdf(const QString& path, const report::PrepareOptions* options)
{
    // The pages are produced inside the callback, where the stream exists; the lambda holds
    // references and must not be kept beyond this call.
    return report::PdfExport::write(
        path, [&](report::PdfPageStream& stream) { prepareInto(stream, options); }, frxPDFExport1);
}

void TFFastReport3::Duzenle()
{
    // Every conversion starts from an empty field table, so no display format of an earlier
    // layout reaches a plain field of this one.
    AlanlariSifirla();
    // A layout that cannot be read throws out of here, before the design is touched and with the
    // conditions and the title of the context still in place.
    DizayniOku();
    AlanlariBelirle();
    AlanlariYarat();
    // Cleared only after AlanlariYarat has printed the conditions; the next conversion would
    // otherwise repeat them.
    m_context.ReportConditions.clear();
    m_context.ReportTitle.clear();
}

void TFFastReport3::DizayniOku()
{
    const QString path = programPath(QStringLiteral("Tsr\\") + TSRFile);
    LayoutConversion::shared().DizayniOku(path, [this](const QString& text) { return m_services.Translate(text); });
}

void TFFastReport3::AlanlariSifirla()
{
    LayoutConversion::shared().AlanlariSifirla();
}

void TFFastReport3::AlanlariBelirle()
{
    // A ".NN" marker is resolved through frDB without opening its data. If frDB is unbound the
    // name comes back empty and the column is left out.
    LayoutConversion::shared().AlanlariBelirle([this](int index) { return frDB.fieldNameAt(index); });
}

void TFFastReport3::loadTemplate()
{
    const QString path = PathResolver::resolve(m_context.fr3Folder(), QStringLiteral("Sablon.FR3"));
    try {
        if (!QFileInfo::exists(path)) {
            loadBuiltInDesign();
            // A missing template is written out from the built-in design, then loaded like an
            // existing one, so the first run and later runs take the same path.
            fr.saveToFile(path);
        }
        fr.loadFromFile(path);
    } catch (const AppError&) {
        // A template that cannot be read or written leaves the conversion on the built-in design.
        loadBuiltInDesign();
    }
}

void TFFastReport3::AlanlariYarat()
{
    LayoutConversion& conv = LayoutConversion::shared();
    // Comes before the lookups below, because the objects they find belong to the design loaded
    // here.
    loadTemplate();

    auto* groupHeader = fr.find<ReportBand>(QStringLiteral("GroupHeader1"));
    // With a group field the header breaks on it and GMemo prints it. Without one both group bands
    // are removed, since they would have no field to group by.
    if (!conv.GrupAlani.isEmpty()) {
        if (groupHeader)
            groupHeader->setCondition(fieldExpression(conv.GrupAlani));
        if (TextObject* gmemo = textObject(fr, QStringLiteral("GMemo")))
            gmemo->setText(QLatin1Char('[') + fieldExpression(conv.GrupAlani) + QLatin1Char(']'));
    } else {
        for (const QString& name : {QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1")}) {
            if (ReportNode* band = fr.findObject(name))
                fr.removeNode(*band);
        }
    }

    // The page turns by the same total width that computeScale uses: 139 characters stay portrait,
    // 140 go landscape. Orientation and scale therefore agree.
    if (conv.landscape()) {
        if (auto* page = fr.find<ReportPage>(QStringLiteral("Page1")))
            page->setLandscape(true);
    }
    conv.computeScale();

    if (TextObject* memo1 = textObject(fr, QStringLiteral("Memo1")))
        memo1->setText(conv.RaporBasligi);
    const QString signedBy = m_services.Translate(QStringLiteral("Yetkili:"));
    if (TextObject* yetkili = textObject(fr, QStringLiteral("Yetkili")))
        yetkili->setText(signedBy + m_services.UserCode());
    if (TextObject* yetkiliAdi = textObject(fr, QStringLiteral("YetkiliAdi")))
        yetkiliAdi->setText(signedBy + (FSDM ? FSDM->UserName : QString()));
    // With no conditions the template's own text stays.
    if (TextObject* kosullar = textObject(fr, QStringLiteral("Kosullar")); kosullar && !m_context.ReportConditions.isEmpty())
        kosullar->setText(m_context.ReportConditions);

    TextObject* unvan = textObject(fr, QStringLiteral("Unvan1"));
    // A template may lack the company line; it is then added to the title band, provided that band
    // exists.
    if (!unvan) {
        if (ReportNode* title = fr.findObject(QStringLiteral("ReportTitle1"))) {
            unvan = static_cast<TextObject*>(fr.addObject(*title, NodeKind::Text, QStringLiteral("Unvan1")));
            unvan->setRect(QRectF(0, 0, 400, 32));
            unvan->setFont(font(8));
            unvan->setWordWrap(false);
        }
    }
    if (unvan)
        unvan->setText(QStringLiteral("Velmora \r\n") + HotelName());

    ReportNode* header = fr.findObject(QStringLiteral("Header1"));
    ReportNode* data = fr.findObject(QStringLiteral("MasterData1"));
    ReportNode* footer = fr.findObject(QStringLiteral("Footer1"));
    // Without a group field the band was removed above, so no group totals are made.
    ReportNode* groupFooter = conv.GrupAlani.isEmpty() ? nullptr : fr.findObject(QStringLiteral("GroupFooter1"));
    // Opens the dataset when the link is set to do so. A null source is allowed: the columns are
    // still laid out, but without date or number formats.
    BandDataSource* source = frDB.source();

    double left = 0;
    for (int i = 0; i <= conv.SonAlan && i < LayoutConversion::kMaxFields; ++i) {
        // A reference, since the row-number column is renamed in the table further down.
        AlanR& field = conv.Alanlar[i];
        // totalWidth skips unnamed entries too, so leaving them out here keeps the columns within
        // the page.
        if (field.AlanAdi.isEmpty())
            continue;
        // At a scale of 7.06 a column of 10 characters is 70.6 units, rounded to 71; the next
        // column then starts at 74.
        const int width = conv.columnWidth(field);
        const auto align = field.Alignment == QLatin1String("Right") ? TextObject::HAlign::Right : TextObject::HAlign::Left;

        if (header) {
            auto* caption = static_cast<TextObject*>(fr.addObject(*header, NodeKind::Text));
            caption->setRect(QRectF(left, 1, width, 16));
            caption->setText(field.KolonBaslik);
            caption->setFillColor(QColor(128, 0, 0));
            caption->setFont(font(8, Qt::white));
            caption->setWordWrap(false);
        }

        // Looked up under the parsed name, before any renaming. An unknown field counts as Other
        // and stays unformatted.
        const int index = source ? source->fieldIndex(field.AlanAdi) : -1;
        const BandFieldKind kind = index >= 0 ? source->fieldKind(index) : BandFieldKind::Other;
        if (data) {
            auto* cell = static_cast<TextObject*>(fr.addObject(*data, NodeKind::Text));
            cell->setRect(QRectF(left, 2, width, 15));
            // The "#" column prints the engine's running line number, not a field of the data.
            if (field.AlanAdi == QLatin1String("#")) {
                field.AlanAdi = QStringLiteral("LINE#");
                cell->setText(QStringLiteral("[Line#]"));
            } else {
                cell->setText(QLatin1Char('[') + fieldExpression(field.AlanAdi) + QLatin1Char(']'));
            }
            if (kind == BandFieldKind::DateTime) {
                cell->setFormatKind(TextObject::FormatKind::DateTime);
                const QString& n = field.AlanAdi;
                // A date-time field is judged by its name, with case: "CallTime" prints the time
                // alone, while "DateTime" also contains "Date" and keeps the default format.
                const bool time = n.contains(QLatin1String("TIME")) || n.contains(QLatin1String("Time"))
                                  || n.contains(QLatin1String("SAAT"));
                const bool date = n.contains(QLatin1String("Date")) || n.contains(QLatin1String("Tarih"))
                                  || n.contains(QStringLiteral("Tarıh"));
                // The long time: seconds are part of a call's time ("08:00:01").
                if (time && !date)
                    cell->setFormatString(QStringLiteral("tt"));
            }
            // Whole-number fields stay unformatted even when their marker asks for a format.
            if (!field.DFormat.isEmpty() && isFloat(kind)) {
                cell->setFormatKind(TextObject::FormatKind::Numeric);
                // arg() replaces the lowest-numbered place marker, which is %1, and leaves %2 as
                // literal text: three decimals give "%2.3n".
                cell->setFormatString(QStringLiteral("%2.%1n").arg(columnDecimals(field.DFormat)));
            }
            cell->setWordWrap(false);
            cell->setFont(font(8));
            cell->setHAlign(align);
        }

        if (field.AltToplam) {
            // Footer and group footer share this expression; the band it stands in decides which
            // rows are added up.
            const QString sum = QStringLiteral("[SUM(<frDB.\"%1\">,MasterData1)]").arg(field.AlanAdi);
            // Takes left and width by reference, so it must be called before left moves on to the
            // next column.
            auto addSum = [&](ReportNode& band, const QString& format) {
                auto* total = static_cast<TextObject*>(fr.addObject(band, NodeKind::Text));
                total->setRect(QRectF(left, 2, width, 16));
                total->setText(sum);
                if (!format.isEmpty()) {
                    total->setFormatKind(TextObject::FormatKind::Numeric);
                    total->setFormatString(format);
                }
                total->setFont(font(8));
                total->setHAlign(align);
            };
            const QString fractional = QStringLiteral("%2.%1f").arg(columnDecimals(field.DFormat));
            // The markers that ask for a total also set a display format when parsed, so a
            // fractional column is formatted alike in both footers. Totals of whole numbers get no
            // format.
            if (footer)
                addSum(*footer, isFloat(kind) && !field.DFormat.isEmpty() ? fractional : QString());
            if (groupFooter)
                addSum(*groupFooter, isFloat(kind) ? fractional : QString());
        }
        // The three units between columns are those computeScale took off the page width; the two
        // must change together.
        left += width + 3;
    }
}

} // namespace velmora
