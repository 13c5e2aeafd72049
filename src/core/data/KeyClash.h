#pragma once

namespace velmora {

class AppError;

// Whether a refused write clashed on its table's primary key: the server's message names the
// PRIMARY KEY constraint; the local file's names only the column, and its extended result
// code tells the primary key from any other unique index.
bool IsPrimaryKeyClash(const AppError& error);

} // namespace velmora
