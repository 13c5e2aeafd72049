#pragma once

#include <QTranslator>

#include <memory>

namespace velmora {

// Qt's own texts in Turkish: the file dialog ("Look in", "Open", "Cancel", the columns "Name"
// and "Size"), the standard buttons and the other dialogs Qt draws itself, from the
// translation Qt ships ("qtbase_tr.qm" in Qt's translations folder). Null when it is not
// installed; those texts then stay English. The caller installs it for the application.
std::unique_ptr<QTranslator> loadQtTranslation();

} // namespace velmora
