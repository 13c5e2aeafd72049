/*
 * Tells the user why a row could not be saved and, for a clash on a counter key, offers to reset
 * the counter first. PostErrorText sorts the error and words it; showSaveError shows what is
 * neither a repair nor a missing value.
 */
#include "forms/stddev/ListPostError.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "core/i18n/FoldTurkish.h"
#include "core/i18n/Translate.h"
#include "forms/stddev/PostErrorText.h"
#include "platform/Errors.h"

namespace velmora {

bool ListPostError::report(DataSet& dataSet, const AppError& error, TVelmoraDB* db)
{
    const QString message = error.message();
    bool repaired = false;
    // The question comes last in the chain, so it is asked only for a key clash on a counter key.
    if (PostErrorText::isKeyClash(error) && PostErrorText::hasCounterKey(dataSet)
        && Confirm(QStringLiteral("Sayaç Otomatik Düzeltilsin mi ?"))) {
        auto* list = dynamic_cast<TDDSet*>(&dataSet);
        const QString table = list ? list->TableNameFind() : dataSet.updateTableName();
        // The counter's row has to go before SayacBul is asked for the new number, which then goes
        // into the first field.
        RunSQL(QStringLiteral("DELETE FROM SAYACLAR WHERE [TABLENAME] = ") + SQLQuote(table), db);
        if (list)
            dataSet.field(0).setValue(list->SayacBul());
        repaired = true;
    }
    const QString text = PostErrorText::userText(message, repaired);
    if (repaired || PostErrorText::isMissingValue(message))
        ShowMsg(Translate(text, true));
    else
        showSaveError(text);
    return true;
}

void ListPostError::showSaveError(const QString& text)
{
    MessageDialogRequest request;
    request.kind = MessageKind::Error;
    request.originalText = text;
    request.text = text;
    if (TranslationActive) {
        // A message without a translation comes back as its folded key.
        const QString translated = Translate(text, true);
        // Both sides are folded, so a returned key equals the folded text and the original wording
        // stays.
        if (FoldTurkish(translated).toUpper() != FoldTurkish(text).toUpper())
            request.text = translated;
    }
    Prompter::instance().messageDialog(request);
}

} // namespace velmora
