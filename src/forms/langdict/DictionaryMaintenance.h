#pragma once

#include "platform/dataset/DataConnection.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

class DataSet;
class TDDSet;
class TVelmoraDB;

// The dictionary editor's work on LANGDICT rows, without a window.
namespace DictionaryMaintenance {

// The translation columns the central copy and the local one exchange, in this order.
const QStringList& ServerLanguages();

// The text of the key fold ENGCAPITAL installed on the server.
QString EngCapitalBody();

// Rows whose keys fold to one text (ENGCAPITAL) under one application name and type become
// one row with that key, keeping for every language column and NOTE the greatest value.
// One transaction on db: a failure leaves LANGDICT as it was.
void FixDictionary(TVelmoraDB& db);

// The central row of local's current TR (server filtered and read again) fills the local
// columns that are empty; nothing is overwritten. False when the server has no such row.
bool TakeFromServer(DataSet& local, TDDSet& server);
// The central row of local's current TR (inserted when missing) gets TR and fills its empty
// columns from local; nothing is overwritten.
void SendToServer(const DataSet& local, TDDSet& server);

// Rows of a dictionary file into list, as one unit (a failure leaves LANGDICT as it was):
// each row found by TR and APPNAME (an empty APPNAME as empty text, so never a NULL one) is
// updated, else inserted unless its key is taken; every value of the file that is not empty
// is copied, "ID" never. progress(row, count) before each row. The list's filter is set per
// row; the caller restores it. AppError for a file without TR.
void ImportRows(TDDSet& list, const QueryResult& file, const std::function<void(int, int)>& progress);

} // namespace DictionaryMaintenance

} // namespace velmora
