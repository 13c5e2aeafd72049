/*
 * Turns the user's rights and a snapshot of the list's state into enabled flags, reading no
 * dataset or widget itself, so the same inputs give the same answer.
 */
#include "forms/stddev/RecordActionRules.h"

namespace velmora {

RecordActionStates RecordActionRules::compute(const RecordActionInputs& in)
{
    const bool recordGrid = in.page == StdDevPage::Record && in.recordGridVisible;
    RecordActionStates s;
    s.ekle = in.rights.granted(QChar(u'2')) && in.allowsInsert && (in.page == StdDevPage::List || recordGrid);
    s.yenile = in.rights.granted(QChar(u'3')) && in.hasRow && in.allowsModify && in.browsing;
    // On the record page with its grid shown, allowsModify alone is enough: neither right 4 nor a
    // list row is asked for.
    s.sil = (in.rights.granted(QChar(u'4')) && in.hasRow && in.allowsDelete && in.browsing)
            || (in.allowsModify && recordGrid);
    s.cogalt = (in.rights.granted(QChar(u'6')) && in.hasRow && in.allowsInsert && in.browsing)
               || (in.allowsModify && recordGrid);
    s.sec = in.rights.granted(QChar(u'5')) && in.hasRow && in.browsing;
    s.kaydet = !in.browsing || (in.batchUpdates && in.page == StdDevPage::Record);
    s.ilkKayit = s.onceki = !in.atBeginning;
    s.sonKayit = s.sonraki = !in.atEnd;
    s.detay = in.page != StdDevPage::Detail;
    return s;
}

} // namespace velmora
