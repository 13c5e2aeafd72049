// TFStdAdo's creation, showing sequence, pages, rights, closing and placement.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/FoldTurkish.h"
#include "core/i18n/Translate.h"
#include "core/schema/SchemaInstaller.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/FormNameList.h"
#include "core/ui/FormTabBar.h"
#include "core/feedback/Messages.h"
#include "core/rights/PasswordGates.h"
#include "core/rights/RightsSource.h"
#include "core/feedback/StatusOutput.h"
#include "core/ui/WaitDisplay.h"
#include "core/util/BalanceTexts.h"
#include "core/util/Launchers.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/grid/ui/GridView.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <cmath>

namespace velmora {

namespace {

bool isConnectionFailure(const QString& message)
{
    return message.contains(QStringLiteral("Bağlantı ")) || message.toUpper().contains(QLatin1String("CONNECTION"));
}

} // namespace

void TFStdAdo::FormCreate()
{
    m_layout.open(objectName());
    if (m_layout.file().readMaximised())
        setWindowState(windowState() | Qt::WindowMaximized);
    // The form's own row limit; the shared default stays as it is.
    listQuery.maxRecords = m_layout.file().readMaxRecords(DefaultMaxRecords);
}

QString TFStdAdo::ownCaption() const
{
    return m_ownCaption.isEmpty() ? windowTitle() : m_ownCaption;
}

void TFStdAdo::FormShow()
{
    TFormML::FormShow();
    if (m_ownCaption.isEmpty())
        m_ownCaption = windowTitle();
    {
        WaitCursorScope wait;
        TabFilitresi.clear();
        if (BtnVazgec) // gone with an empty record page at an earlier show
            BtnVazgec->setVisible(true);
        AlanlariOku();
        openList();
        if (RDBD && recordData()) {
            DataSet& record = *recordData();
            tAcikRD = record.isActive();
            try {
                if ((TSR && PC->currentWidget() == TSR) || AP == 1)
                    record.open();
            } catch (const AppError& error) {
                ShowMsg(error.message() + QStringLiteral(" :  Table Açılamadı"));
            }
        }
        Secildi = false;
        removeEmptyPages();
        const int page = qBound(0, AP, PC->count() - 1);
        if (AP == 2 && TSD)
            BtnDetayClick();
        else if (PC->currentIndex() != page)
            PC->setCurrentIndex(page); // PCChange follows
        else
            PCChange();
        if (AP == 0 && !CTSG.isEmpty())
            Panel1->setTitle(CTSG);
        else if (AP == 1 && !CTSR.isEmpty())
            Panel1->setTitle(CTSR);
        Yetkilendirme(UserG, ownCaption(), StdMenu);
        PCResize();
        const std::vector<GridColumn>& columns = DBG->columns();
        if (!columns.empty()) {
            LBul->setText(columns.front().fieldName);
            BBul->setText((TranslationActive ? QStringLiteral("&Find ") : QStringLiteral("&Bul  "))
                          + columns.front().caption);
        }
        CaptionKaydet();
        PC->tabBar()->setFixedSize(1, 1);
    }
    // With translation on, the caption in the user's language.
    if (TranslationActive)
        setWindowTitle(Translate(ownCaption()));
    GuvenlikImage->setVisible(RightsActive);
    LogImage->setVisible(FSDM && !FSDM->DB.eUserCode.isEmpty());
    installKeyPreview(this);
    if (AP == 0 && EAra->isVisible())
        EAra->setFocus();
    else if (AP == 2 && EAraD && EAraD->isVisible())
        EAraD->setFocus();
}

void TFStdAdo::openList()
{
    if (tDBG->isActive()) {
        tAcik = true;
        return;
    }
    tAcik = false;
    tDBG->setFilterText(QString());
    tDBG->setFiltered(false);
    if (!tDBG->eNotClrCT && tDBG->eFilter != QLatin1String(" 1=1 "))
        tDBG->setCommandText(QString());
    try {
        Filitrele();
    } catch (const AppError& error) {
        if (isConnectionFailure(error.message()) && FSDM) {
            // The connection is reset once and the list read with the statement it has.
            FSDM->DB.close();
            FSDM->DB.open();
            SetStatusText(QStringLiteral("Bağlantı Açılıp Kapatıldı"), 0);
            Panel1->setStyleSheet(QStringLiteral("QGroupBox { background: #800000; }"));
            try {
                tDBG->open();
                showBooleanTexts();
                RecordNoShow();
            } catch (const AppError& again) {
                ShowMsg(again.message());
            }
            return;
        }
        const QString question = Translate(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?"))
                                 + QLatin1Char('\r') + Translate(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ")
                                 + error.message();
        if (ConfirmBox(question)) {
            try {
                // The repair opens the table by the dataset's own SELECT; then the list's statement.
                tDBG->setCommandText(QString());
                AddMissingColumns(*tDBG);
                tDBG->close();
                tDBG->setCommandText(QString());
                Filitrele();
            } catch (const AppError& repair) {
                ShowMsg(repair.message());
            }
        }
    }
}

void TFStdAdo::removeEmptyPages()
{
    if (TSD && !detailData()) {
        PC->removeTab(PC->indexOf(TSD));
        DBD->setDataSet(nullptr);
        delete TSD;
        TSD = nullptr;
        DBD = nullptr;
        Panel8 = nullptr;
        GB1 = nullptr;
        BtnAdd = BitBtn3 = BitBtn4 = BitBtn5 = BitBtn6 = BitBtn7 = BitBtn9 = BitBtn8 = BitBtn1 = nullptr;
        LCountD = nullptr;
        EAraD = nullptr;
        SpeedButton2 = nullptr;
        DBakiye = nullptr;
    }
    if (TSR) {
        bool ownControls = false;
        for (QWidget* child : Panel3->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != SCB && child != RDBD && child != PAltToplam)
                ownControls = true;
        if (!ownControls) {
            PC->removeTab(PC->indexOf(TSR));
            RDBD->setDataSet(nullptr);
            delete TSR;
            TSR = nullptr;
            Panel3 = Panel5 = PAltToplam = nullptr;
            RDBD = nullptr;
            SCB = nullptr;
            BitBtn10 = KYaz = BitBtn22 = BtnKaydet = BtnVazgec = nullptr;
        }
    }
    if (TSR && RDBD)
        RDBD->setVisible(recordData() != nullptr);
}

void TFStdAdo::PCChange()
{
    WaitCursorScope wait;
    update();
    QWidget* page = PC->currentWidget();
    if (DBD && detailData()) {
        DataSet& detail = *detailData();
        if (TSD && page == TSD) {
            try {
                detail.open();
            } catch (const AppError&) {
                if (auto* table = dynamic_cast<TDDSet*>(&detail))
                    AddMissingColumns(*table);
            }
            try {
                if (detail.findField(QStringLiteral("BORC")) && detail.findField(QStringLiteral("ALACAK")))
                    DBakiye->setText(BABHesapla(detail, QStringLiteral("BORC"), QStringLiteral("ALACAK")));
                else if (detail.findField(QStringLiteral("BORC")))
                    DBakiye->setText(QStringLiteral("Bakiye : ")
                                     + formatNumber(BakiyeHesapla(detail, QStringLiteral("BORC"), QString()), 2));
            } catch (const AppError&) {
                ShowMsg(QStringLiteral("Bakiye Hesaplanamadı "));
            }
        } else {
            detail.close();
        }
    }
    if (RDBD && recordData()) {
        DataSet& record = *recordData();
        if (TSR && page == TSR) {
            tAcikRD = record.isActive();
            record.open();
        } else if (!tAcikRD) {
            record.close();
        }
    }
    showBooleanTexts();
    if (page == TSG)
        Panel1->setTitle(CTSG);
    else if (TSR && page == TSR)
        Panel1->setTitle(CTSR);
    else
        Panel1->setTitle(CTSD_Olustur());
}

QString TFStdAdo::CTSD_Olustur() const
{
    QString result = CTSD;
    qsizetype colon = result.indexOf(QLatin1Char(':'));
    while (colon >= 0) {
        qsizetype end = result.indexOf(QLatin1Char(' '), colon + 1);
        if (end < 0)
            end = result.size();
        const QString name = result.mid(colon + 1, end - colon - 1);
        result.remove(colon, end - colon);
        const DataField* field = tDBG->isActive() && !name.isEmpty() ? tDBG->findField(name) : nullptr;
        if (field)
            result.insert(colon, field->asString());
        colon = result.indexOf(QLatin1Char(':'), colon + (field ? field->asString().size() : 0));
    }
    return result;
}

void TFStdAdo::Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu)
{
    if (!RightsActive)
        return;
    SetStatusText(QStringLiteral("User : ") + UG + QStringLiteral("    Form : ") + FC + QStringLiteral("  ve  ") + FC
                      + QStringLiteral(" Menu "),
                  0);
    // The row of the folded caption, else of the caption as written (the rights editor's).
    const auto rightsOf = [&UG](const QString& form, const QString& written) -> std::optional<QString> {
        std::optional<QString> digits = ReadFormRights(UG, form);
        if (!digits && written != form)
            digits = ReadFormRights(UG, written);
        return digits;
    };
    const QString folded = FoldTurkish(FC).toUpper();
    const std::optional<QString> form = rightsOf(folded, FC);
    const std::pair<QPushButton*, char> buttons[] = {
        {NewRec, '2'},   {EditRec, '3'},  {DeleteRec, '4'}, {SelectRec, '5'},
        {CloneRec, '6'}, {PrintRec, '7'}, {Report, '8'},    {BtnDetay, '9'},
    };
    for (const auto& [button, digit] : buttons) {
        const int level = digit == '3' ? 3 : digit == '4' ? 4 : 2;
        button->setEnabled(form ? form->contains(QLatin1Char(digit)) : UserLevel >= level);
    }
    if (!EditRec->isEnabled())
        DBG->table()->setEditTriggers(QAbstractItemView::NoEditTriggers);

    if (!SMenu)
        return;
    const std::optional<QString> menu = rightsOf(folded + QStringLiteral(" MENU"), FC + QStringLiteral(" MENU"));
    const QList<QAction*> items = SMenu->actions();
    for (int i = 0; i < items.size(); ++i) {
        const QChar digit = i <= 8 ? QChar(u'1' + i) : QChar(u'8');
        items[i]->setEnabled(menu ? menu->contains(digit) : UserLevel > 1);
    }
}

void TFStdAdo::CaptionKaydet()
{
    RecordFormName(ownCaption());
}

void TFStdAdo::FormClose()
{
    if (tDBG->isEditingOrInserting()) {
        try {
            tDBG->post();
        } catch (const AppError& error) {
            ShowMsg(error.message() + QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
        }
    }
    try {
        if (tDBG->isActive() && tDBG->isFiltered()) {
            const QByteArray current = tDBG->bookmark();
            tDBG->setFiltered(false);
            tDBG->setFilterText(QString());
            if (tDBG->bookmarkValid(current))
                tDBG->gotoBookmark(current);
        }
        if (!tAcik) {
            if (tDBG->isEditingOrInserting())
                tDBG->cancel(); // a row that could not be posted
            tDBG->close();
        }
        SetStatusText(QString(), 0);
        if (TSD && DBD && detailData()) {
            DataSet& detail = *detailData();
            if (detail.isEditingOrInserting())
                detail.cancel();
            detail.close();
        }
    } catch (const AppError& error) {
        ShowMsg(error.message() + QStringLiteral(" : Table Kapatılamıyor"));
    }
    SecModu = false;
}

void TFStdAdo::closeEvent(QCloseEvent* event)
{
    endAfterCloseStep([this, event] { TFormML::closeEvent(event); });
}

void TFStdAdo::done(int result)
{
    endAfterCloseStep([this, result] { TFormML::done(result); });
}

void TFStdAdo::endAfterCloseStep(const std::function<void()>& end)
{
    // Closing a dialog ends it with a modal result too: the close step runs once for both.
    const bool first = !m_closing;
    const QScopedValueRollback<bool> closing(m_closing, true);
    if (first)
        guarded([this] { FormClose(); });
    end();
}

bool TFStdAdo::freesOnClose() const
{
    return MdiMode;
}

void TFStdAdo::changeEvent(QEvent* event)
{
    TFormML::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        guarded([this] { FormDeactivate(); });
}

void TFStdAdo::FormDeactivate()
{
    if (FormTabBar* tabs = FormTabs())
        tabs->setCurrentIndex(-1);
}

void TFStdAdo::PCResize()
{
    if (!TSR || !Panel3)
        return;
    Panel3->move(static_cast<int>(std::lround((TSR->width() - Panel3->width()) / 2.0)),
                 static_cast<int>(std::lround((TSR->height() - Panel4->height() - Panel3->height()) / 2.0)));
}

void TFStdAdo::Panel8Resize()
{
    if (!Panel8)
        return;
    const double a = std::nearbyint(Panel8->width() / 9.0);
    const double x = (a - BtnAdd->width()) / 2.0;
    QPushButton* buttons[] = {BtnAdd, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn9, BitBtn8, BitBtn1};
    for (int k = 0; k < 9; ++k)
        buttons[k]->move(static_cast<int>(std::nearbyint(x) + a * k), buttons[k]->y());
}

void TFStdAdo::ListeAlanlar1Click()
{
    if (!AskSystemPassword())
        return;
    OpenInNotepad(programPath(QStringLiteral("Tnm\\") + objectName().left(8) + QStringLiteral(".Tnm")));
}

void TFStdAdo::LanguageDesign1Click()
{
    OpenInNotepad(programPath(QStringLiteral("Lng\\") + objectName() + QStringLiteral(".Lng")));
}

} // namespace velmora
