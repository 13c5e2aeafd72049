/*
 * Creates and names the two datasets a StdDevFields owns, and deletes them where TDDSet is
 * complete.
 */
#include "forms/stddev/StdDevFields.h"

#include "core/data/TDDSet.h"

namespace velmora {

StdDevFields::StdDevFields()
    : tDBG(std::make_unique<TDDSet>())
    , TDBD(std::make_unique<TDDSet>())
{
    tDBG->setName(QStringLiteral("tDBG"));
    TDBD->setName(QStringLiteral("TDBD"));
}

StdDevFields::~StdDevFields() = default;

} // namespace velmora
