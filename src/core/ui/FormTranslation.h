#pragma once

class QObject;
class QWidget;

namespace velmora {

// TranslateForm (declared in core/i18n/Translate.h) walks every component of a form or data
// module (see ControlTexts.h for what counts as a component and which Qt object stands for
// which control) and hands each to TranslateComponent; for a standard list form it then
// translates the window items (QWidgetActions) of its bar manager "BM".

// One component: an action is left alone; otherwise, in this order, the image-combo
// descriptions and editor buttons of a grid or editor stand-in, the caption, the hint
// (switched off, not translated) and the item list.
void TranslateComponent(QObject* component);

// Files every text designed into form's class in LANGDICT (AddDictWord) so that translators
// can fill them in: a fresh instance of the class is made through the form registry and
// walked, so the live form's translated texts are never filed. Shows the wait form (the
// caller closes it). Without a foreign language: the error "Lütfen Önce Bir Dil Seçiniz.".
// AppError when the form's class is not registered (it declares Q_OBJECT and is registered
// under its class name).
void CollectWords(QWidget* form);

// The same from a live form or data module, for classes of which a second instance must not
// be made (the main window, the data modules): each text as the component was designed with
// it, kept by TranslateComponent when a translation first replaced it.
void CollectLiveWords(QObject* root);

} // namespace velmora
