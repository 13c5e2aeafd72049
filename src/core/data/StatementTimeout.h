#pragma once

#include <QString>

namespace velmora {

class TDDSet;
class TVelmoraDB;

// A time limit for the next statement of a connection only (a dataset's command time-out):
// on the local file the statement is interrupted once the injected clock has passed it, on
// the server it is the statement's query time-out; a statement stopped so raises the time-out
// error. The next statement uses the limit up, whatever its outcome. 0 sets none.
void SetNextStatementTimeout(TVelmoraDB& db, int seconds);
// The limit set for the connection's next statement, now used up; 0 when none.
int TakeNextStatementTimeout(TVelmoraDB& db);
QString StatementTimeoutMessage(int seconds);

// Opens the dataset with its statement limited to seconds; the limit never outlives the open.
void OpenWithTimeout(TDDSet& dataSet, int seconds);

} // namespace velmora
