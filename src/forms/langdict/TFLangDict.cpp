/*
 * Drives the dictionary editor, a grid over the local LANGDICT table with menu commands that
 * collect words from running forms, exchange rows with a central server, import and export XML,
 * and translate the selection. The tDBG set holds the local rows and tServer the central ones,
 * with the same fields in both. The merge, exchange and import rules live in
 * DictionaryMaintenance, while this class picks the rows, shows progress and restores the grid's
 * state. Commands on a selection move tDBG's current row, and the work passed in acts on that row.
 */
#include "forms/langdict/TFLangDict.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/LiveDataModules.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/i18n/MachineTranslation.h"
#include "core/i18n/Translate.h"
#include "core/rights/PasswordGates.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/FormTranslation.h"
#include "core/ui/LangDictOpening.h"
#include "core/ui/TFLoadingForm.h"
#include "core/ui/WaitDisplay.h"
#include "core/util/ProgramIdentity.h"
#include "forms/SelectedGridRows.h"
#include "forms/admin/AdminFormParts.h"
#include "forms/langdict/DictionaryMaintenance.h"
#include "forms/stddev/ListGridView.h"
#include "platform/dataset/DataSetXmlFile.h"

#include <velmora/DeploymentValues.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>

namespace velmora {

namespace {

const QString MainWindowNames[] = {QStringLiteral("FMain"), QStringLiteral("FMainS"), QStringLiteral("FZKQMain")};

bool isMainWindow(const QWidget* form)
{
    for (const QString& name : MainWindowNames) {
        if (form->objectName() == name)
            return true;
    }
    return false;
}

QWidget* mainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The names form the outer loop, so their order decides and not that of the open windows:
    // FMain is returned before FMainS even if Qt lists FMainS first.
    for (const QString& name : MainWindowNames) {
        for (QWidget* window : windows) {
            if (window->objectName() == name)
                return window;
        }
    }
    return nullptr;
}

void addDictionaryFields(DataSet& rows)
{
    // Both tDBG and tServer get this list, so copying by field name finds the same columns on
    // either side. It also bounds the XML import, which skips file columns that have no field
    // here.
    AddFields(rows, {{"ID", FieldKind::AutoInc, 0, "ID", false},
                     {"APPNAME", FieldKind::WideString, 20, "App", false},
                     {"TYPE", FieldKind::SmallInt, 0, "Type", false},
                     {"TR", FieldKind::WideString, 300, "Turkish"},
                     {"EN", FieldKind::WideString, 500, "English"},
                     {"NOTE", FieldKind::WideString, 50, "Notes", false},
                     {"DE", FieldKind::WideString, 500, "German", false},
                     {"NL", FieldKind::WideString, 500, "Dutch", false},
                     {"FR", FieldKind::WideString, 500, "French"},
                     {"RU", FieldKind::WideString, 500, "Russian", false},
                     {"IT", FieldKind::WideString, 500, "Italian", false},
                     {"AR", FieldKind::WideString, 500, "Arabic", false}});
}

} // namespace

TFLangDict::TFLangDict(QWidget* parent)
    : TFStdDev(parent, false)
    , tServer(std::make_unique<TDDSet>())
{
    setObjectName(QStringLiteral("FLangDict"));
    setWindowTitle(QStringLiteral("Langauge Dictionary"));
    resize(896, 482);
    TDDSet& list = *tDBG;
    list.eTableName = QStringLiteral("LANGDICT");
    // Without FSDM both sets stay unconnected and the editor can still be built.
    // FixDictonary1Click, serverConnection and ImportRows each test for a missing connection.
    if (FSDM)
        list.setDB(&FSDM->DictionaryDB());
    addDictionaryFields(list);
    DBG->options().multiSelect = true;
    DBG->setVisibleFields({QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("FR")});

    tServer->eTableName = QStringLiteral("LANGDICT");
    if (FSDM)
        tServer->setDB(&FSDM->dbVELMORA);
    addDictionaryFields(*tServer);
    buildMenu();
    // Called last, so that it finds both sets and the menu already set up.
    FormCreate();
}

TFLangDict::~TFLangDict() = default;

void TFLangDict::buildMenu()
{
    // Creates an action, names it and connects it to its handler through guard. A null menu puts
    // it directly into StdMenu, and the generic parameters absorb the checked flag that triggered
    // sends.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TFLangDict::*handler)()) {
        QAction* action = menu ? menu->addAction(caption) : StdMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, guard([this, handler](auto&&...) { (this->*handler)(); }));
        return action;
    };
    FormdakiKelimeleriEkle1 = item(nullptr, "FormdakiKelimeleriEkle1", QStringLiteral("Formdaki Kelimeleri Ekle"),
                                   &TFLangDict::FormdakiKelimeleriEkle1Click);
    SunucudanBul1 = item(nullptr, "SunucudanBul1", QStringLiteral("Sunucudan Çevir"), &TFLangDict::SunucudanBul1Click);
    Dier1 = StdMenu->addMenu(QStringLiteral("Diğer"));
    Dier1->setObjectName(QStringLiteral("Dier1"));
    AnaFormdakiKelimeleriEkle1 = item(Dier1, "AnaFormdakiKelimeleriEkle1", QStringLiteral("Ana Formdaki Kelimeleri Ekle"),
                                      &TFLangDict::AnaFormdakiKelimeleriEkle1Click);
    DataModldekiKelimeleriEkle1
        = item(Dier1, "DataModldekiKelimeleriEkle1", QStringLiteral("Data Modüldeki Kelimeleri Ekle"),
               &TFLangDict::DataModldekiKelimeleriEkle1Click);
    N1 = Dier1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    XMLOlarakSakla1
        = item(Dier1, "XMLOlarakSakla1", QStringLiteral("XML Olarak Sakla"), &TFLangDict::XMLOlarakSakla1Click);
    XMLdenGncelle1
        = item(Dier1, "XMLdenGncelle1", QStringLiteral("XML den Güncelle"), &TFLangDict::XMLdenGncelle1Click);
    FixDictonary1 = item(Dier1, "FixDictonary1", QStringLiteral("Fix Dictonary "), &TFLangDict::FixDictonary1Click);
    SeiliOlanlarGoogledanevir1
        = item(Dier1, "SeiliOlanlarGoogledanevir1", QStringLiteral("Seçili Olanları Google'dan Çevir"),
               &TFLangDict::SeiliOlanlarGoogledanevir1Click);
    SeiliOlanlarGoogledanevir1->setVisible(false);
    Seillikelimelerisunucudagncelle1
        = item(Dier1, "Seillikelimelerisunucudagncelle1", QStringLiteral("Seçilli kelimeleri sunucuda güncelle"),
               &TFLangDict::Seillikelimelerisunucudagncelle1Click);
}

void TFLangDict::tDBGBeforePost()
{
    // After the base class's own work, a TYPE 0 row with a NULL name gets empty text, while other
    // types keep their NULL. ImportRows depends on this: it looks up an empty APPNAME as empty
    // text, which would never match a NULL.
    TFStdDev::tDBGBeforePost();
    DataField* name = tDBG->findField(QStringLiteral("APPNAME"));
    DataField* type = tDBG->findField(QStringLiteral("TYPE"));
    if (name && type && name->isNull() && !type->isNull() && type->asInteger() == 0)
        name->setValue(QStringLiteral(""));
}

void TFLangDict::requireTranslation() const
{
    // ShowError ends the command, so callers place this check before they collect anything.
    if (!TranslationActive)
        ShowError(QStringLiteral("Türkçe olduğu için çevrilmez."));
}

void TFLangDict::afterFiling()
{
    activateWindow();
    // The collected words do not pass through tDBG, so the list is read again to show them.
    tDBG->CloseOpen();
    CloseWaitForm();
}

void TFLangDict::forEachSelected(const std::function<void()>& work)
{
    // The selection is read once, before the first row is worked on. Grid rows count from 0 and
    // record numbers from 1, so grid row 0 is record 1. The work must not reopen or reorder tDBG,
    // or the remaining numbers would point to other rows.
    for (const int row : SelectedGridRows(*DBG)) {
        tDBG->setRecNo(row + 1);
        work();
    }
}

void TFLangDict::onServerForEachSelected(const QString& waitText, const std::function<void()>& work)
{
    serverConnection(); // connects, or raises the central server's error before any row
    // Set up only after the connection check, and run on success and on error alike. No
    // transaction spans the loop, so rows posted before an error stay posted.
    const auto done = qScopeGuard([this] {
        tServer->close();
        CloseWaitForm();
    });
    forEachSelected([this, &waitText, &work] {
        ShowWaitForm(tDBG->fieldByName(QStringLiteral("TR")).asString() + waitText);
        work();
    });
}

TVelmoraDB& TFLangDict::serverConnection()
{
    TVelmoraDB* server = tServer->db();
    // A connection string that is already set wins; the value built into the program is used only
    // when there is none. The second test catches a set without a connection and a built-in value
    // that is itself empty.
    if (server && server->connectionString().isEmpty())
        server->setConnectionString(QStringLiteral(VELMORA_CENTRAL_DICTIONARY_VALUE));
    if (!server || server->connectionString().isEmpty())
        ShowError(QStringLiteral("Merkez sözlük sunucusu tanımlı değil."));
    return *server;
}

void TFLangDict::FormdakiKelimeleriEkle1Click()
{
    requireTranslation();
    QWidget* caller = LangDictCaller;
    if (!caller)
        return; // closed since the editor was opened
    // A second main window would start a second exchange driver: its words come from itself.
    if (isMainWindow(caller))
        CollectLiveWords(caller);
    else
        CollectWords(caller);
    afterFiling();
}

void TFLangDict::AnaFormdakiKelimeleriEkle1Click()
{
    requireTranslation();
    QWidget* window = mainWindow();
    // With no main window open the command ends quietly and the list is not read again.
    if (!window)
        return;
    TranslateForm(window);
    CollectLiveWords(window);
    afterFiling();
}

void TFLangDict::DataModldekiKelimeleriEkle1Click()
{
    requireTranslation();
    // The running modules, never new ones: a second FSDM or FDM would connect and start again.
    CollectLiveWords(FSDM);
    CloseWaitForm();
    for (QObject* module : LiveDataModules::modules())
        CollectLiveWords(module);
    afterFiling();
}

void TFLangDict::FixDictonary1Click()
{
    TVelmoraDB* db = tDBG->db();
    if (!db)
        return;
    DictionaryMaintenance::FixDictionary(*db);
    // Every row was deleted and inserted anew without its old ID, so the rows tDBG still holds no
    // longer match the stored ones until it is reopened.
    tDBG->CloseOpen();
    ShowMsg(QStringLiteral("Dictonary is fixed !"));
}

void TFLangDict::XMLOlarakSakla1Click()
{
    const QString path = AskSaveFileName(QStringLiteral("XML Data (*.xml)|*.xml"), QStringLiteral("XML Dosyası Oluştur"));
    if (path.isEmpty())
        return;
    // Opened only when closed, so a list already on screen is saved as it stands.
    if (!tDBG->isActive())
        tDBG->open();
    DataSetXmlFile::save(*tDBG, path);
}

void TFLangDict::XMLdenGncelle1Click()
{
    const QString path = AskOpenFileName(QStringLiteral("XML Data (*.xml)|*.xml"), QStringLiteral("XML Dosyası Aç"));
    if (path.isEmpty())
        return;
    // Loaded before the wait display and the disabled grid, so an unreadable file ends the command
    // with nothing to restore.
    const QueryResult file = DataSetXmlFile::load(path);
    StartWait();
    TFLoadingForm::ShowWait(Translate(QStringLiteral("Dil dosyası aktarımı başlıyor")), true);
    // Kept because ImportRows overwrites the filter for each row and leaves the last one in place.
    const QString filter = tDBG->eFilter;
    DBG->setEnabled(false);
    // Runs however the import ends. The filter goes back first so that the reopened list uses it.
    // The errors are caught because this code runs inside a destructor, where an escaping
    // exception would end the program.
    const auto restore = qScopeGuard([&] {
        tDBG->eFilter = filter;
        try {
            // A failed import can leave a half-filled row open; it is dropped here so that
            // reopening starts from a clean browse state.
            if (tDBG->isEditing() || tDBG->isInserting())
                tDBG->cancel();
            tDBG->CloseOpen();
        } catch (const std::exception&) {
            // The import's own error is the one reported; the list is read again on the next filter.
        }
        DBG->setEnabled(true);
        StopWait();
    });
    DictionaryMaintenance::ImportRows(*tDBG, file, [](int row, int count) {
        TFLoadingForm::ShowWait(TranslateFmt(QStringLiteral("Dil dosyası aktarılıyor...(%d / %d)"), {count, row}), false);
    });
}

void TFLangDict::SunucudanBul1Click()
{
    // The result of TakeFromServer is not used: a word the central server lacks leaves its row
    // unchanged and the loop goes on.
    onServerForEachSelected(QStringLiteral(" is translating..."),
                            [this] { DictionaryMaintenance::TakeFromServer(*tDBG, *tServer); });
}

void TFLangDict::Seillikelimelerisunucudagncelle1Click()
{
    // Asked before anything connects, because this command writes to the central dictionary; a
    // refusal ends it without a message.
    if (!ServiceChallenge())
        return;
    onServerForEachSelected(QStringLiteral(" is updated..."),
                            [this] { DictionaryMaintenance::SendToServer(*tDBG, *tServer); });
}

void TFLangDict::SeiliOlanlarGoogledanevir1Click()
{
    // The language code doubles as the column name, so " de" becomes "DE". Turkish is refused
    // because it is the source text.
    const QString language = UserLanguage.trimmed().toUpper();
    if (language.isEmpty() || language == QLatin1String("TR"))
        ShowError(QStringLiteral("Login olurken lütfen yabancı bir dil seçiniz"));
    // Tested once before the loop, so a language without a column fails before any text is sent
    // for translation.
    if (!tDBG->findField(language))
        ShowError(QStringLiteral("Sözlükte %1 dili için sütun yok.").arg(language));
    forEachSelected([this, &language] {
        DataField& target = tDBG->fieldByName(language);
        // A translation already there is kept. Returning leaves only this row's work, and the next
        // selected row follows.
        if (!target.asString().isEmpty())
            return;
        const QString translated
            = TranslateViaWeb(QStringLiteral("TR"), language, tDBG->fieldByName(QStringLiteral("TR")).asString());
        if (translated.isEmpty())
            return;
        // Editing starts only once a translation has arrived, so a row without a result is neither
        // opened nor posted.
        tDBG->edit();
        target.setValue(translated);
        tDBG->post();
    });
}

void InstallLangDictForm()
{
    // Has to run before the form is asked for by this class name.
    FormRegistry::registerClass<TFLangDict>(QStringLiteral("TFLangDict"));
}

} // namespace velmora
