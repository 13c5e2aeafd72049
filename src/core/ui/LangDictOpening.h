#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace velmora {

// ShowLangDict (declared in core/i18n/Translate.h) opens the dictionary editor "TFLangDict"
// through the form opener, in list mode, not modal, into FLangDict (an open editor is
// reused). Only on SQL Server; elsewhere a message says so and nothing opens.

// The form whose words the editor files; set by ShowLangDict.
inline QPointer<QWidget> LangDictCaller;
// The editor's form variable.
inline QPointer<QDialog> FLangDict;

} // namespace velmora
