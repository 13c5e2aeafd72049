#pragma once

#include "platform/Replaceable.h"

#include <QString>
#include <optional>

namespace velmora {

// Where the rights rows of USERD are read. The standard data module installs one over its
// connection; with none installed every form falls back to the rights level.
class RightsSource {
public:
    virtual ~RightsSource() = default;

    // The rights digits ("1" list ... "9" detail, ascending) of the USERD row whose KODU is
    // code and whose FORM is form, or nothing when there is no such row; raises AppError when
    // the rows cannot be read.
    virtual std::optional<QString> readRights(const QString& code, const QString& form) = 0;

    // The source in force, or nullptr.
    static RightsSource* instance() { return replaceable().installed(); }
    static Replaceable<RightsSource>& replaceable();
};

// A form's rights row through the source in force: nothing without a source or a row. Rights
// that cannot be read are none ("" grants nothing); the failure is shown, and the form goes on.
std::optional<QString> ReadFormRights(const QString& code, const QString& form);

} // namespace velmora
