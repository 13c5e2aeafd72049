// The workbench's commands on its statement, its layout and its files.
#include "reports/classic/ui/TFRaporTas.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/ReplaceAllQuery.h"
#include "core/util/ProgramFolders.h"
#include "platform/Errors.h"
#include "platform/ProgramFolder.h"
#include "platform/dataset/DataField.h"
#include "platform/grid/ui/GridView.h"
#include "reports/ReportServices.h"
#include "reports/classic/ClassicReportTemplate.h"
#include "reports/classic/LayoutTranslation.h"
#include "reports/classic/WorkbenchOutputSettings.h"
#include "reports/classic/WorkbenchQuery.h"
#include "reports/classic/ui/TFFilitre.h"
#include "reports/classic/ui/WorkbenchEditor.h"
#include "reports/classic/ui/WorkbenchGridPanel.h"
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
#include <QTableView>

namespace velmora {

namespace {

// The wait cursor for the life of a scope.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each construction must be matched by exactly one
    // destruction.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time for a single set, which is why copying is
    // ruled out.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Only the editor's first line is run; the layout below it is ignored. The query hands its new
// data set to the callback, which binds the grid. When run() returns false, a message is shown and
// neither the count nor the title is touched.
void TFRaporTas::SQLCalistir()
{
    MM->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Held in an optional so that the cursor can be given back before a message box opens, while
    // an exception from run() still restores it.
    std::optional<WaitCursor> wait(std::in_place);
    // value(0) yields an empty string for an empty editor, where indexing would be out of range.
    if (!m_query->run(lines().value(0), [this](TDDSet* fresh) { m_grid->bind(fresh); })) {
        wait.reset();
        ShowMsg(QStringLiteral("İşlem Başarıyla Tamamlandı"));
        return;
    }
    RCLABEL->setText(QStringLiteral(" Listelenen  : ") + QString::number(q()->recordCount()));
    wait.reset();
    // A title already typed is kept. An empty one is made from the table name: STOK gives "STOK
    // Listesi". Exports, printing and design files use this title.
    if (EBaslik->text().isEmpty())
        EBaslik->setText(q()->TableNameFind() + QStringLiteral(" Listesi"));
    m_editor->setWrapped(cb1->isChecked());
}

// Field kinds come from the last query and captions, widths and visibility from the grid, so both
// must belong to the same data set. The template goes below the existing lines and replaces none
// of them.
void TFRaporTas::SablonOlustur()
{
    TDDSet* result = q();
    // The grid can be bound to another set, as TabloYapisi does; its columns would then not match
    // the fields of the last query.
    if (!result || !result->isActive() || DBG->dataSet() != result)
        throw AppError(m_services.Translate(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")));
    QStringList all = lines();
    // Up to three lines pass without a question; from the fourth on the editor is taken to hold a
    // layout already.
    if (all.size() >= 4 && !Confirm(QStringLiteral("Önceki Tasarım Silinmemiş ; Emin misiniz ?  ")))
        return;
    std::vector<TemplateColumn> columns;
    // The grid's column order becomes the order handed to the template. Hidden columns are passed
    // too, marked by their visible flag.
    for (const GridColumn& column : DBG->columns()) {
        const DataField* field = result->findField(column.fieldName);
        if (!field)
            continue;
        columns.push_back({column.fieldName, column.caption.isEmpty() ? column.fieldName : column.caption,
                           column.width, reportFieldKindOf(field->kind()), column.visible});
    }
    all << ClassicReportTemplate::build(columns);
    setLines(all);
}

// Previews the text as it stands in the editor: it is written to a file named after the user in
// the report folder, and the query form gets that name. Each preview overwrites the one before.
void TFRaporTas::RaporGoster()
{
    WaitCursor wait;
    if (q())
        q()->disableControls();
    // Pairs with disableControls() above, also when saving or the form throws. The pointer may be
    // null, as no query exists before the first run.
    struct Enable {
        TDDSet* q;
        ~Enable()
        {
            if (q)
                q->enableControls();
        }
    } enable{q()};
    TFSDM& fsdm = *FSDM;
    // The user name serves as the file name, and an empty one would leave only the folder's path.
    // The substitute is stored in FSDM itself, so it outlasts this call.
    if (fsdm.User.isEmpty())
        fsdm.User = QStringLiteral("Rapor");
    // At most eight characters are used: "Muhasebeci" gives "Muhasebe".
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
    // Only the name of the file opened with F1 is offered, placed in the program's report folder
    // even if it was opened elsewhere.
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
        // Read into a local list first, so a failed load leaves the editor and the remembered file
        // as they were.
        QStringList fileLines;
        if (!TextLinesFile::load(path, &fileLines))
            throw AppError(path + QLatin1Char(' ') + m_services.Translate(QStringLiteral("Rapor Dosyasi Bulunamadi")));
        LastReportFileChosen = path;
        setLines(fileLines);
    }
    // Reached after a cancelled choice as well. Only the family changes; size and style stay, and
    // going through m_editor keeps the ruler in the same font.
    QFont font = MM->font();
    font.setFamily(QStringLiteral("Lucida Console"));
    m_editor->setFont(font);
}

// Clears the text and closes the query; the title and the file name F5 offers are left alone.
void TFRaporTas::YeniRapor()
{
    if (!Confirm(QStringLiteral("Değişiklikleri Kaydetmediyseniz Kaybolacaktır  ; Emin misiniz ?")))
        return;
    MM->clear();
    m_query->close();
}

// Asks for a level of at least 7 and then the system password, both for switching editing on and
// for switching it off.
void TFRaporTas::ListeDegisiklik()
{
    if (UserLevel <= 6)
        throw AppError(QStringLiteral("Yetki Seviyeni Yetersiz !"));
    if (!m_services.AskSystemPassword())
        throw AppError(QStringLiteral("Şifreyi Bilmiyorsunuz !"));
    // The action's check mark is the only record of the state; edit triggers, inserting and
    // appending are set from it together.
    const bool on = !m_editing->isChecked();
    m_editing->setChecked(on);
    DBG->table()->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                           | QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
    DBG->setInserting(on);
    DBG->setAppending(on);
}

// ChooseFont has no default in the class and must be set first, since calling an empty
// std::function throws. No font back means nothing is changed or stored.
void TFRaporTas::FontDegistir()
{
    const std::optional<QFont> font = ChooseFont(MM->font());
    if (!font)
        return;
    m_editor->setFont(*font);
    WorkbenchOutputSettings(m_services).setEditorFont(*font);
}

void TFRaporTas::EkrandaGoster()
{
    WorkbenchOutputSettings(m_services).showOnScreen();
}

void TFRaporTas::DosModu()
{
    WorkbenchOutputSettings(m_services).printInDosMode();
}

void TFRaporTas::XmlKaydet()
{
    m_query->saveXml(programPath(QStringLiteral("Rapor.XML")));
}

void TFRaporTas::SatirlariBirlestir()
{
    m_editor->joinSelectedLines();
}

void TFRaporTas::BuyukHarfeCevir()
{
    m_editor->upperCaseSelection();
}

void TFRaporTas::TablolariDoldur()
{
    // Fetched before the box is cleared, so an error here leaves the old list in place.
    const QStringList names = m_query->tableNames();
    const QString current = tableCB->currentText();
    tableCB->clear();
    tableCB->addItems(names);
    // Refilling the box loses its text, so the earlier choice is put back.
    tableCB->setCurrentText(current);
    if (q() && DBG->dataSet() != q())
        m_grid->bind(q());
}

// The structure listing replaces the whole editor text, statement included, hence the question
// first.
void TFRaporTas::TabloYapisi()
{
    if (!Confirm(QStringLiteral("Tablo Yapısı Tasarım Alanına Yazdırılacaktır ; Emin misiniz ?")))
        return;
    setLines(m_query->structure(tableCB->currentText(), [this](TDDSet* shown) { m_grid->bind(shown); }));
}

void TFRaporTas::AlanlariSec()
{
    // The chooser reads its fields from the table box's table through the workbench's query:
    // with no table chosen there is nothing to list, and the result shown stays as it is.
    const QString table = tableCB->currentText().trimmed();
    // MatchFixedString ignores case, so a typed "stok" finds "STOK".
    if (!table.isEmpty() && tableCB->findText(table, Qt::MatchFixedString) < 0)
        TablolariDoldur(); // the box lists the tables when it drops down; a typed name is looked up here
    if (table.isEmpty() || tableCB->findText(table, Qt::MatchFixedString) < 0) {
        ShowMsg(QStringLiteral("Alanları seçmek için önce tablo kutusundan bir tablo seçiniz."));
        return;
    }
    TFAlanSec chooser;
    // The chooser reaches back through the FieldChooserWorkbench interface: query(), tableText()
    // and replaceFirstSqlLine().
    chooser.setWorkbench(this);
    RunDialog(chooser);
}

// Chains field choice, run, template and preview. Declining a question before the run or the
// template ends the chain and keeps what was done so far; an exception from a step ends it too.
void TFRaporTas::SQLOlustur()
{
    const QString table = tableCB->currentText();
    if (table.isEmpty() || tableCB->findText(table, Qt::MatchFixedString) < 0)
        return;
    if (!MM->document()->isEmpty() && !Confirm(QStringLiteral("SQL Yeniden Oluşturulacaktır ; Emin misiniz ?")))
        return;
    // Emptied first so that no old layout remains below the new statement.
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
    // The value is passed by reference, so the user's correction reaches TranslateText without a
    // return value.
    const auto correct = [](const QString& given, QString& value) {
        bool replaceAll = false;
        InputQueryReplaceAll(QStringLiteral("EN Translation"), given, value, replaceAll);
    };
    return LayoutTranslation::TranslateText(FSDM->DictionaryDB(), text, QStringLiteral("EN"), correct);
}

void TFRaporTas::DilDegistir()
{
    // The editor is set only after every text has been translated; an exception on the way leaves
    // the layout as it was.
    setLines(LayoutTranslation::Translate(lines(), [this](const QString& text) { return TranslateLayoutText(text); }));
}

} // namespace velmora
