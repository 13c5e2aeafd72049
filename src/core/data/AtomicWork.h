#pragma once

#include <QString>
#include <functional>

namespace velmora {

class TVelmoraDB;

// Runs work as one unit on db: in a transaction of its own, or under a savepoint named name
// when db has a transaction open already (the caller's transaction then decides). When work
// throws, what it did is undone and the exception passes on.
void runAtomically(TVelmoraDB& db, const QString& name, const std::function<void()>& work);

} // namespace velmora
