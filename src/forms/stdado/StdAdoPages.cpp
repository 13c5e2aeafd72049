/*
 * Runs the data side of a list form's pages. Opening the list and the record grid first notes
 * whether each was already open, in two flags that belong to the form; page changes and closing
 * later read those flags, so a dataset that was open beforehand stays open. A failed list read
 * leads either to one connection reset or to an offered table repair. Removed pages have their
 * widget pointers set to null, and the other methods test those pointers before touching a page.
 * Rights, captions and button placement work on the same widgets.
 */
#include "forms/stdado/StdAdoPages.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/Messages.h"
#include "core/feedback/StatusOutput.h"
#include "core/i18n/FoldTurkish.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/RightsSource.h"
#include "core/schema/SchemaInstaller.h"
#include "core/ui/ListForm.h"
#include "core/ui/WaitDisplay.h"
#include "core/util/BalanceTexts.h"
#include "forms/stdado/StdAdoColumns.h"
#include "forms/stdado/StdAdoComponents.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/grid/ui/GridView.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>

#include <cmath>
#include <optional>

namespace velmora {

namespace {

// The error is recognised by its text alone: the Turkish word must match in case and be followed
// by a space, while the English word matches in any case. A message with neither goes to the
// repair question in openList.
bool isConnectionFailure(const QString& message)
{
    return message.contains(QStringLiteral("Bağlantı ")) || message.toUpper().contains(QLatin1String("CONNECTION"));
}

} // namespace

// m_ui and m_list are taken from m_form, not from the parameter, which has been moved from by
// then. This relies on m_form being declared first in the class.
StdAdoPages::StdAdoPages(Form form)
    : m_form(std::move(form))
    , m_ui(m_form.ui)
    , m_list(m_form.list)
{
}

void StdAdoPages::openList()
{
    // An open list is left exactly as it is, filter and position included, and the flag tells
    // closeData not to close it.
    if (m_list.isActive()) {
        m_form.listWasOpen = true;
        return;
    }
    m_form.listWasOpen = false;
    // The local filter goes before the read, so rows hidden by an earlier filter text do not stay
    // hidden in the new result.
    m_list.setFilterText(QString());
    m_list.setFiltered(false);
    // The statement is emptied before filter() runs, unless eNotClrCT is set or eFilter is exactly
    // " 1=1 " with its spaces; in those two cases the present statement is kept.
    if (!m_list.eNotClrCT && m_list.eFilter != QLatin1String(" 1=1 "))
        m_list.setCommandText(QString());
    try {
        m_form.filter();
    } catch (const AppError& error) {
        // Without the global FSDM there is no connection to reset, so even a connection error then
        // falls through to the repair question.
        if (isConnectionFailure(error.message()) && FSDM) {
            // The connection is reset once and the list read with the statement it has.
            FSDM->DB.close();
            FSDM->DB.open();
            SetStatusText(QStringLiteral("Bağlantı Açılıp Kapatıldı"), 0);
            // The dark red header stays as a visible sign that the connection had to be reset;
            // nothing in this class sets it back.
            m_ui.Panel1->setStyleSheet(QStringLiteral("QGroupBox { background: #800000; }"));
            try {
                m_list.open();
                m_form.columns.showBooleanTexts();
                m_form.showCount();
            } catch (const AppError& again) {
                // A second failure is only reported. There is no further attempt and no repair
                // question, and the list may remain closed.
                ShowMsg(again.message());
            }
            return;
        }
        const QString question = Translate(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?"))
                                 + QLatin1Char('\n') + Translate(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ")
                                 + error.message();
        if (ConfirmBox(question)) {
            try {
                // The repair opens the table by the dataset's own SELECT; then the list's statement.
                m_list.setCommandText(QString());
                AddMissingColumns(m_list);
                // The list is closed and its statement emptied again so that filter() builds the
                // read afresh. Unlike the first attempt, this ignores eNotClrCT and eFilter.
                m_list.close();
                m_list.setCommandText(QString());
                m_form.filter();
            } catch (const AppError& repair) {
                ShowMsg(repair.message());
            }
        }
    }
}

void StdAdoPages::openRecordGrid()
{
    DataSet* record = m_ui.recordData();
    if (!record)
        return;
    // Noted before the open below; afterwards the grid would look as if it had been open all
    // along, and pageChanged would not close it.
    m_form.recordGridWasOpen = record->isActive();
    try {
        if ((m_ui.TSR && m_ui.PC->currentWidget() == m_ui.TSR) || m_form.mode.AP == 1)
            record->open();
    } catch (const AppError& error) {
        ShowMsg(error.message() + QStringLiteral(" :  Table Açılamadı"));
    }
}

void StdAdoPages::removeEmptyPages()
{
    if (m_ui.TSD && !m_ui.detailData()) {
        // The order matters: the tab is taken out and the grid let go of its dataset while both
        // still exist, then the page is deleted together with its child widgets. The pointers are
        // set to null last, because pageChanged and spreadDetailButtons test them.
        m_ui.PC->removeTab(m_ui.PC->indexOf(m_ui.TSD));
        m_ui.DBD->setDataSet(nullptr);
        delete m_ui.TSD;
        m_ui.TSD = nullptr;
        m_ui.DBD = nullptr;
        m_ui.Panel8 = nullptr;
        m_ui.GB1 = nullptr;
        m_ui.BtnAdd = m_ui.BitBtn3 = m_ui.BitBtn4 = m_ui.BitBtn5 = m_ui.BitBtn6 = m_ui.BitBtn7 = m_ui.BitBtn9 = m_ui.BitBtn8 = m_ui.BitBtn1 = nullptr;
        m_ui.LCountD = nullptr;
        m_ui.EAraD = nullptr;
        m_ui.SpeedButton2 = nullptr;
        m_ui.DBakiye = nullptr;
    }
    if (m_ui.TSR) {
        bool ownControls = false;
        // Only direct children of Panel3 are looked at. The scroll area, the grid and the totals
        // panel do not count as content; one other child widget is enough to keep the page.
        for (QWidget* child : m_ui.Panel3->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != m_ui.SCB && child != m_ui.RDBD && child != m_ui.PAltToplam)
                ownControls = true;
        if (!ownControls) {
            m_ui.PC->removeTab(m_ui.PC->indexOf(m_ui.TSR));
            m_ui.RDBD->setDataSet(nullptr);
            delete m_ui.TSR;
            m_ui.TSR = nullptr;
            m_ui.Panel3 = m_ui.Panel5 = m_ui.PAltToplam = nullptr;
            m_ui.RDBD = nullptr;
            m_ui.SCB = nullptr;
            m_ui.BitBtn10 = m_ui.KYaz = m_ui.BitBtn22 = m_ui.BtnKaydet = m_ui.BtnVazgec = nullptr;
        }
    }
    // A page kept for its own controls may still have no record dataset, and then its grid is
    // hidden instead of being shown empty.
    if (m_ui.TSR && m_ui.RDBD)
        m_ui.RDBD->setVisible(m_ui.recordData() != nullptr);
}

// Opens what the shown page needs and closes what it does not. The detail is closed on every page
// but its own, so each return to it reads the rows again; the record grid is closed only when it
// was closed before its page was entered.
void StdAdoPages::pageChanged()
{
    WaitCursorScope wait;
    m_form.widget.update();
    QWidget* page = m_ui.PC->currentWidget();
    if (m_ui.DBD && m_ui.detailData()) {
        DataSet& rows = *m_ui.detailData();
        if (m_ui.TSD && page == m_ui.TSD) {
            try {
                rows.open();
            } catch (const AppError&) {
                // Only a TDDSet can be repaired, and that happens without a question here. For
                // another dataset type the failure passes silently.
                if (auto* table = dynamic_cast<TDDSet*>(&rows))
                    AddMissingColumns(*table);
            }
            try {
                // With both BORC and ALACAK the text comes from the two columns together; with
                // BORC alone one balance is shown to two decimals. With neither, the label keeps
                // its previous text.
                if (rows.findField(QStringLiteral("BORC")) && rows.findField(QStringLiteral("ALACAK")))
                    m_ui.DBakiye->setText(BABHesapla(rows, QStringLiteral("BORC"), QStringLiteral("ALACAK")));
                else if (rows.findField(QStringLiteral("BORC")))
                    m_ui.DBakiye->setText(QStringLiteral("Bakiye : ")
                                     + formatNumber(BakiyeHesapla(rows, QStringLiteral("BORC"), QString()), 2));
            } catch (const AppError&) {
                ShowMsg(QStringLiteral("Bakiye Hesaplanamadı "));
            }
        } else {
            rows.close();
        }
    }
    if (m_ui.RDBD && m_ui.recordData()) {
        DataSet& record = *m_ui.recordData();
        if (m_ui.TSR && page == m_ui.TSR) {
            // For example, a closed grid gives false here and is opened; on the next page the
            // false flag makes the branch below close it. A grid already open gives true and stays
            // open.
            m_form.recordGridWasOpen = record.isActive();
            record.open();
        } else if (!m_form.recordGridWasOpen) {
            record.close();
        }
    }
    m_form.columns.showBooleanTexts();
    if (page == m_ui.TSG)
        m_ui.Panel1->setTitle(m_form.mode.CTSG);
    else if (m_ui.TSR && page == m_ui.TSR)
        m_ui.Panel1->setTitle(m_form.columns.design().recordCaption);
    else
        m_ui.Panel1->setTitle(detailCaption(m_form.columns.design().detailCaption, m_list));
}

// Example: "Hesap :KOD detay" with KOD = 120 has its colon at 6 and the next space at 10. The four
// characters ":KOD" are removed, "120" is inserted at 6, and the result is "Hesap 120 detay". An
// unknown field or a closed list leaves nothing in the marker's place, and a colon followed
// directly by a space is removed by itself.
QString StdAdoPages::detailCaption(const QString& pattern, const DataSet& list)
{
    QString result = pattern;
    qsizetype colon = result.indexOf(QLatin1Char(':'));
    while (colon >= 0) {
        qsizetype end = result.indexOf(QLatin1Char(' '), colon + 1);
        if (end < 0)
            end = result.size();
        const QString name = result.mid(colon + 1, end - colon - 1);
        result.remove(colon, end - colon);
        const DataField* field = list.isActive() && !name.isEmpty() ? list.findField(name) : nullptr;
        if (field)
            result.insert(colon, field->asString());
        // The search goes on behind the inserted value, so a colon inside the data, as in a time,
        // is not taken for another field.
        colon = result.indexOf(QLatin1Char(':'), colon + (field ? field->asString().size() : 0));
    }
    return result;
}

// Each button has one digit, and a rights row enables the buttons whose digits it contains. A
// missing row falls back to the user level, whereas a row that is present but empty disables them
// all.
void StdAdoPages::applyRights(const QString& UG, const QString& FC, QMenuBar* SMenu)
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
        {m_ui.NewRec, '2'},   {m_ui.EditRec, '3'},  {m_ui.DeleteRec, '4'}, {m_ui.SelectRec, '5'},
        {m_ui.CloneRec, '6'}, {m_ui.PrintRec, '7'}, {m_ui.Report, '8'},    {m_ui.BtnDetay, '9'},
    };
    // Example: the row "257" enables NewRec, SelectRec and PrintRec and disables the other five.
    // Without a row, level 3 enables everything except DeleteRec, which needs level 4.
    for (const auto& [button, digit] : buttons) {
        const int level = digit == '3' ? 3 : digit == '4' ? 4 : 2;
        button->setEnabled(form ? form->contains(QLatin1Char(digit)) : UserLevel >= level);
    }
    // Disabling the button alone would still let the user type into the list's cells.
    if (!m_ui.EditRec->isEnabled())
        m_ui.DBG->table()->setEditTriggers(QAbstractItemView::NoEditTriggers);

    if (!SMenu)
        return;
    const std::optional<QString> menu = rightsOf(folded + QStringLiteral(" MENU"), FC + QStringLiteral(" MENU"));
    const QList<QAction*> items = SMenu->actions();
    for (int i = 0; i < items.size(); ++i) {
        // The first nine menu items take the digits 1 to 9 by position, so moving an item changes
        // the right it needs. Items from the tenth on all go by 8.
        const QChar digit = i <= 8 ? QChar(u'1' + i) : QChar(u'8');
        items[i]->setEnabled(menu ? menu->contains(digit) : UserLevel > 1);
    }
}

// Each step reports its own failure and lets the closing go on. Needs openList to have run before,
// because listWasOpen decides whether the list is closed.
void StdAdoPages::closeData()
{
    if (m_list.isEditingOrInserting()) {
        try {
            m_list.post();
        } catch (const AppError& error) {
            ShowMsg(error.message() + QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
        }
    }
    try {
        if (m_list.isActive() && m_list.isFiltered()) {
            // Removing the filter can move the current row. The bookmark brings it back, which
            // matters when the list stays open for whoever opened it.
            const QByteArray current = m_list.bookmark();
            m_list.setFiltered(false);
            m_list.setFilterText(QString());
            if (m_list.bookmarkValid(current))
                m_list.gotoBookmark(current);
        }
        if (!m_form.listWasOpen) {
            if (m_list.isEditingOrInserting())
                m_list.cancel(); // a row that could not be posted
            m_list.close();
        }
        SetStatusText(QString(), 0);
        if (m_ui.TSD && m_ui.DBD && m_ui.detailData()) {
            DataSet& rows = *m_ui.detailData();
            // Unlike the list's row, an unfinished detail row is dropped here, not posted.
            if (rows.isEditingOrInserting())
                rows.cancel();
            rows.close();
        }
    } catch (const AppError& error) {
        ShowMsg(error.message() + QStringLiteral(" : Table Kapatılamıyor"));
    }
    // Outside the try block, so choice mode ends even when a dataset could not be closed.
    m_form.mode.SecModu = false;
}

void StdAdoPages::centreRecordPanel()
{
    if (!m_ui.TSR || !m_ui.Panel3)
        return;
    // Example: a page 800 wide and a panel 600 wide give x = 100. Panel4's height is taken off
    // first, so the panel is centred in the space that bar leaves. A panel larger than the page
    // gets a negative position.
    m_ui.Panel3->move(static_cast<int>(std::lround((m_ui.TSR->width() - m_ui.Panel3->width()) / 2.0)),
                 static_cast<int>(std::lround((m_ui.TSR->height() - m_ui.Panel4->height() - m_ui.Panel3->height()) / 2.0)));
}

void StdAdoPages::spreadDetailButtons()
{
    if (!m_ui.Panel8)
        return;
    // Nine equal cells with a button centred in each: a width of 900 and buttons 80 wide give a =
    // 100 and x = 10, so the buttons stand at 10, 110 and so on up to 810. The 9 here, the array
    // and the loop limit must change together. BtnAdd's width is used for all of them, and each
    // keeps its own height position.
    const double a = std::nearbyint(m_ui.Panel8->width() / 9.0);
    const double x = (a - m_ui.BtnAdd->width()) / 2.0;
    QPushButton* buttons[] = {m_ui.BtnAdd, m_ui.BitBtn3, m_ui.BitBtn4, m_ui.BitBtn5, m_ui.BitBtn6, m_ui.BitBtn7, m_ui.BitBtn9, m_ui.BitBtn8, m_ui.BitBtn1};
    for (int k = 0; k < 9; ++k)
        buttons[k]->move(static_cast<int>(std::nearbyint(x) + a * k), buttons[k]->y());
}

} // namespace velmora
