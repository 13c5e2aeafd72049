/*
 * Edits pick-list rows of the OPTIONS table through the standard list form. The constructor points
 * the list dataset at that table, and the before-post handler fills the columns the grid does not
 * show. A separate function registers both form classes under their names.
 */
#include "forms/stddev/TFSabitler.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/TFSDM.h"
#include "core/ui/FormRegistry.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/PickListCombo.h"
#include "platform/Clock.h"

namespace velmora {

TFSabitler::TFSabitler(QWidget* parent) : TFStdDev(parent, false)
{
    setObjectName(QStringLiteral("FSabitler"));
    setWindowTitle(QStringLiteral("Sabitler"));
    tDBG->eTableName = QStringLiteral("OPTIONS");
    if (FSDM)
        tDBG->setDB(&FSDM->DictionaryDB());
    DBG->setVisibleFields({QStringLiteral("NAME"), QStringLiteral("VALUE")});
    // The base was told not to run this itself; by now the table, database and shown columns are
    // set.
    FormCreate();
}

void TFSabitler::tDBGBeforePost()
{
    TFStdDev::tDBGBeforePost();
    TDDSet& rows = *tDBG;
    const QDateTime now = Clock::instance().now();
    rows.fieldByName(QStringLiteral("SECTION")).setValue(PickListSection.toUpper());
    // Set on each post, not just on insert, so saving an edit to an inactive or deleted row makes
    // it active and undeleted again.
    rows.fieldByName(QStringLiteral("ACTIVE")).setValue(true);
    rows.fieldByName(QStringLiteral("DELETED")).setValue(false);
    if (rows.isInserting())
        rows.fieldByName(QStringLiteral("CREATED")).setValue(now);
    else
        rows.fieldByName(QStringLiteral("MODIFIED")).setValue(now);
    if (rows.fieldByName(QStringLiteral("VALUE")).asString().isEmpty())
        rows.fieldByName(QStringLiteral("VALUE")).setValue(rows.fieldByName(QStringLiteral("NAME")).value());
}

void InstallStdDevForms()
{
    FormRegistry::registerClass<TFStdDev>(QStringLiteral("TFStdDev"));
    FormRegistry::registerClass<TFSabitler>(QStringLiteral("TFSabitler"));
}

} // namespace velmora
