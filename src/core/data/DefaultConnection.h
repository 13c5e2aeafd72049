#pragma once

#include <functional>

namespace velmora {

class TVelmoraDB;

// The main connection (FSDM.DB) that a dataset without a connection of its own is given.
// The standard data module installs the provider when it is created.
void setDefaultConnectionProvider(std::function<TVelmoraDB*()> provider);
// The main connection; raises AppError when no provider is installed or it has none.
TVelmoraDB& defaultConnection();

} // namespace velmora
