// The workbench's commands on its statement, its layout and its files.
#include "reports/classic/ui/TFRaporTas.h"

#include "core/data/StatementTimeout.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "core/i18n/DictionaryTables.h"
#include "core/i18n/FoldTurkish.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/ReplaceAllQuery.h"
#include "core/util/ProgramFolders.h"
#include "platform/Errors.h"
#include "platform/ProgramFolder.h"
#include "platform/dataset/AdoXmlWriter.h"
#include "platform/dataset/DataField.h"
#include "platform/grid/ui/GridView.h"
#include "reports/ReportServices.h"
#include "reports/classic/ClassicReportTemplate.h"
#include "reports/classic/LayoutTranslation.h"
#include "reports/classic/WhereBuilder.h"
#include "reports/classic/WorkbenchStatement.h"
#include "reports/classic/ui/TFFilitre.h"
#include "reports/text/DataSetRowSource.h"
#include "reports/text/TextLinesFile.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace velmora {

namespace {

const QString kPrinter = QStringLiteral("Printer");

// The wait cursor for the life of a scope.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

TVelmoraDB& mainConnection()
{
    if (!FSDM)
        throw AppError(QStringLiteral("Veri modülü yok."));
    return FSDM->DB;
}

} // namespace

int TFRaporTas::statementTimeout()
{
    const QString text =
        m_services.GetConfig(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("300"));
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return seconds;
}

void TFRaporTas::bindGrid(TDDSet* dataSet)
{
    DBG->columns().clear();
    DBG->columnsChanged();
    DBG->setDataSet(dataSet);
    if (dataSet && dataSet->isActive())
        DBG->syncColumns();
}

void TFRaporTas::SQLCalistir()
{
    MM->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QString first = lines().value(0);
    if (WorkbenchStatement::IsRefused(first))
        throw AppError(m_services.Translate(QStringLiteral("Bu tablolarla bu islemler yapilamaz")));
    std::optional<WaitCursor> wait(std::in_place);
    const QString statement = WorkbenchStatement::Prepare(first, m_services.SQLProgramDate());
    if (!IsReportQuery(statement)) {
        RunSQL(statement);
        wait.reset();
        ShowMsg(QStringLiteral("İşlem Başarıyla Tamamlandı"));
        return;
    }

    // The last result stays in the grid until the new one is open.
    auto fresh = std::make_unique<TDDSet>(&mainConnection());
    fresh->setName(QStringLiteral("q"));
    fresh->setCommandText(statement);
    fresh->setPaged(WorkbenchStatement::ReadsInPages(statement));
    const int timeout = statementTimeout();
    WriteAuditLog(QStringLiteral("SQL"), QString(), QStringLiteral("UPDDEL"), statement.left(100));
    OpenWithTimeout(*fresh, timeout);
    bindGrid(fresh.get());
    std::swap(m_q, fresh);
    fresh.reset();
    RCLABEL->setText(QStringLiteral(" Listelenen  : ") + QString::number(m_q->recordCount()));
    wait.reset();
    if (EBaslik->text().isEmpty())
        EBaslik->setText(m_q->TableNameFind() + QStringLiteral(" Listesi"));
    MM->setLineWrapMode(cb1->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TFRaporTas::SablonOlustur()
{
    if (!m_q || !m_q->isActive() || DBG->dataSet() != m_q.get())
        throw AppError(m_services.Translate(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")));
    QStringList all = lines();
    if (all.size() >= 4 && !Confirm(QStringLiteral("Önceki Tasarım Silinmemiş ; Emin misiniz ?  ")))
        return;
    std::vector<TemplateColumn> columns;
    for (const GridColumn& column : DBG->columns()) {
        const DataField* field = m_q->findField(column.fieldName);
        if (!field)
            continue;
        columns.push_back({column.fieldName, column.caption.isEmpty() ? column.fieldName : column.caption,
                           column.width, reportFieldKindOf(field->kind()), column.visible});
    }
    all << ClassicReportTemplate::build(columns);
    setLines(all);
}

void TFRaporTas::RaporGoster()
{
    WaitCursor wait;
    if (m_q)
        m_q->disableControls();
    struct Enable {
        TDDSet* q;
        ~Enable()
        {
            if (q)
                q->enableControls();
        }
    } enable{m_q.get()};
    TFSDM& fsdm = *FSDM;
    if (fsdm.User.isEmpty())
        fsdm.User = QStringLiteral("Rapor");
    const QString name = fsdm.User.left(8);
    const QString path = QDir(GetRprFolder()).filePath(name);
    if (!TextLinesFile::save(path, lines()))
        throw AppError(QStringLiteral("Rapor dosyası yazılamadı: %1").arg(path));
    auto form = std::make_unique<TFFilitre>(nullptr, &m_services);
    form->RaporAdi = name;
    RunDialog(*form);
}

void TFRaporTas::RaporKaydet()
{
    const QString folder = ensureProgramSubFolder(RprFolderName);
    const QString offered = QFileInfo(LastReportFileChosen).fileName();
    const QString path = Prompter::instance().askSaveFileName(
        QString(), offered.isEmpty() ? folder : QDir(folder).filePath(offered), QStringLiteral("Rapor Dosyaları|*.*"));
    if (path.isEmpty())
        return;
    if (!TextLinesFile::save(path, lines()))
        throw AppError(QStringLiteral("Rapor dosyası yazılamadı: %1").arg(path));
}

void TFRaporTas::RaporSec()
{
    const QString path = Prompter::instance().askOpenFileName(QString(), ensureProgramSubFolder(QStringLiteral("Rpr")),
                                                              QStringLiteral("Rapor Dosyaları|*.*"));
    if (!path.isEmpty()) {
        QStringList fileLines;
        if (!TextLinesFile::load(path, &fileLines))
            throw AppError(path + QLatin1Char(' ') + m_services.Translate(QStringLiteral("Rapor Dosyasi Bulunamadi")));
        LastReportFileChosen = path;
        setLines(fileLines);
    }
    QFont font = MM->font();
    font.setFamily(QStringLiteral("Lucida Console"));
    MM->setFont(font);
    RulerLabel->setFont(font);
}

void TFRaporTas::YeniRapor()
{
    if (!Confirm(QStringLiteral("Değişiklikleri Kaydetmediyseniz Kaybolacaktır  ; Emin misiniz ?")))
        return;
    MM->clear();
    if (m_q)
        m_q->close();
}

void TFRaporTas::ListeDegisiklik()
{
    if (UserLevel <= 6)
        throw AppError(QStringLiteral("Yetki Seviyeni Yetersiz !"));
    if (!m_services.AskSystemPassword())
        throw AppError(QStringLiteral("Şifreyi Bilmiyorsunuz !"));
    const bool on = !m_editing->isChecked();
    m_editing->setChecked(on);
    DBG->table()->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                           | QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
    DBG->setInserting(on);
    DBG->setAppending(on);
}

void TFRaporTas::FontDegistir()
{
    const std::optional<QFont> font = ChooseFont(MM->font());
    if (!font)
        return;
    MM->setFont(*font);
    RulerLabel->setFont(*font);
    m_services.SetPcConfig(kPrinter, QStringLiteral("Ekran Çıktı Font Adı"), font->family());
    m_services.SetPcConfig(kPrinter, QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QString::number(font->pointSize()));
}

void TFRaporTas::EkrandaGoster()
{
    m_services.SetPcConfig(kPrinter, QStringLiteral("Çıktıyı Ekranda Göster"), QStringLiteral("1"));
}

void TFRaporTas::DosModu()
{
    m_services.SetPcConfig(kPrinter, QStringLiteral("Çıktıyı Ekranda Göster"), QStringLiteral("0"));
    m_services.SetPcConfig(kPrinter, QStringLiteral("Dos Çıktısı Kullan"), QStringLiteral("1"));
}

void TFRaporTas::XmlKaydet()
{
    if (!m_q || !m_q->isActive())
        throw AppError(m_services.Translate(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")));
    AdoXmlWriter::save(*m_q, programPath(QStringLiteral("Rapor.XML")));
}

void TFRaporTas::SatirlariBirlestir()
{
    QTextCursor cursor = MM->textCursor();
    if (!cursor.hasSelection())
        return;
    QString text = cursor.selection().toPlainText();
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    cursor.insertText(text);
}

void TFRaporTas::BuyukHarfeCevir()
{
    QTextCursor cursor = MM->textCursor();
    if (!cursor.hasSelection())
        return;
    QString text = cursor.selection().toPlainText();
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    cursor.insertText(text);
}

void TFRaporTas::TablolariDoldur()
{
    TVelmoraDB& db = mainConnection();
    db.ensureConnected();
    QStringList names;
    for (const QString& name : db.database().tables(QSql::Tables))
        if (!name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            names << name;
    names.sort(Qt::CaseInsensitive);
    const QString current = tableCB->currentText();
    tableCB->clear();
    tableCB->addItems(names);
    tableCB->setCurrentText(current);
    if (m_q && DBG->dataSet() != m_q.get())
        bindGrid(m_q.get());
}

void TFRaporTas::TabloYapisi()
{
    if (!Confirm(QStringLiteral("Tablo Yapısı Tasarım Alanına Yazdırılacaktır ; Emin misiniz ?")))
        return;
    const QString table = tableCB->currentText();
    auto structure = std::make_unique<TDDSet>(&mainConnection());
    structure->setName(QStringLiteral("q"));
    structure->eTableName = table;
    structure->setPaged(true);
    structure->open();
    bindGrid(nullptr);
    setLines(WorkbenchStatement::TableStructure(table, *structure));
    std::swap(m_q, structure);
}

void TFRaporTas::AlanlariSec()
{
    TFAlanSec chooser;
    chooser.setWorkbench(this);
    RunDialog(chooser);
}

void TFRaporTas::SQLOlustur()
{
    const QString table = tableCB->currentText();
    if (table.isEmpty() || tableCB->findText(table, Qt::MatchFixedString) < 0)
        return;
    if (!MM->document()->isEmpty() && !Confirm(QStringLiteral("SQL Yeniden Oluşturulacaktır ; Emin misiniz ?")))
        return;
    MM->clear();
    AlanlariSec();
    if (!Confirm(QStringLiteral("SQL Oluşturuldu, Çalıştırılacaktır ; Devam Edilsin mi ?")))
        return;
    SQLCalistir();
    if (!Confirm(QStringLiteral("SQL Çalıştırıldı, Rapor Şablonu Oluşturulacaktır ; Devam Edilsin mi ?")))
        return;
    SablonOlustur();
    if (Confirm(QStringLiteral("Rapor Tasarımı Tamamlandı , Rapor Örneğini Görmek İster misiniz ?")))
        RaporGoster();
    ShowMsg(QStringLiteral("Gerekli Değişiklikleri Yaptıktan Sonra Tasarımı Kaydetmeyi Unutmayınız"));
}

QString TFRaporTas::TranslateLayoutText(const QString& text)
{
    const QString key = FoldTurkish(text.trimmed()).toUpper();
    QString value = TranslateSentence(key, QStringLiteral("EN"));
    bool replaceAll = false;
    InputQueryReplaceAll(QStringLiteral("EN Translation"), text, value, replaceAll);
    if (value.isEmpty())
        value = text;
    LayoutTranslation::StoreTranslation(FSDM->DictionaryDB(), key, QStringLiteral("EN"), value);
    return LayoutTranslation::Fit(text, value);
}

void TFRaporTas::DilDegistir()
{
    setLines(LayoutTranslation::Translate(lines(), [this](const QString& text) { return TranslateLayoutText(text); }));
}

} // namespace velmora
