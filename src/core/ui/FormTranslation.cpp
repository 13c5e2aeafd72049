/*
 * Walks the component tree of a form and either replaces its texts with translations or files them
 * as dictionary words. Before a text is first replaced, the designed one is stored on the
 * component as a dynamic property. CollectLiveWords reads those properties back, while
 * CollectWords avoids the matter by walking a new instance. Translating and collecting build their
 * keys in the same way, so a filed word is the one looked up later; a change to one side must be
 * made to the other.
 */
#include "core/ui/FormTranslation.h"

#include "core/i18n/DictionaryTables.h"
#include "core/i18n/ItemListText.h"
#include "core/i18n/Translate.h"
#include "core/ui/ControlTexts.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/ListForm.h"
#include "core/feedback/Messages.h"
#include "core/feedback/StatusOutput.h"
#include "core/ui/WaitDisplay.h"

#include <QDialog>
#include <QWidgetAction>
#include <functional>
#include <memory>

namespace velmora {

namespace {

// Components in the order they were created, children after their parent.
void forEachComponent(QObject* parent, const std::function<void(QObject*)>& visit)
{
    // A child that is not entered cuts off everything below it, while one that is merely no
    // component is still searched. The parent itself is not visited. The loop runs over the live
    // child list, so visit must not add or remove children of the object being walked.
    for (QObject* child : parent->children()) {
        if (!ControlTexts::IsEntered(child))
            continue;
        if (ControlTexts::IsComponent(child))
            visit(child);
        forEachComponent(child, visit);
    }
}

// The window items of a standard list form's bar manager.
QList<QWidgetAction*> barWindowItems(QObject* root)
{
    // ListForm is no QObject, so qobject_cast cannot reach it; dynamic_cast crosses from the
    // QObject side of the form to its ListForm side.
    const auto* list = dynamic_cast<const ListForm*>(root);
    if (!list || list->listKind() != ListForm::Kind::StdDev)
        return {};
    QObject* bar = root->findChild<QObject*>(QStringLiteral("BM"));
    return bar ? bar->findChildren<QWidgetAction*>() : QList<QWidgetAction*>();
}

// The parts of the translation of key to apply; none when key is blank.
QStringList translatedParts(const QString& key)
{
    if (key.trimmed().isEmpty())
        return {};
    return ItemListText::partsToApply(key, TranslateText(key, false));
}

// The designed texts of a component, kept on it when a translation first replaces them, so the
// live window's words can be filed untranslated.
const char* const DesignedCaption = "velmoraDesignedCaption";
// Each sort of text has its own property because one component can carry several of them.
const char* const DesignedItems = "velmoraDesignedItems";
const char* const DesignedButtons = "velmoraDesignedButtons";
const char* const DesignedDescriptions = "velmoraDesignedDescriptions";

void keepDesigned(QObject* component, const char* name, const QString& text)
{
    // Only the first text is kept. If "Kapat" has become "Close" and is translated again, the
    // property still says "Kapat".
    if (!component->property(name).isValid())
        component->setProperty(name, text);
}

QString designedOr(const QObject* component, const char* name, const QString& current)
{
    // A component whose text was never replaced has no property, and its current text is then the
    // designed one.
    const QVariant kept = component->property(name);
    return kept.isValid() ? kept.toString() : current;
}

void translateListProperty(QObject* component, const char* name)
{
    if (const auto descriptions = ControlTexts::ListProperty(component, name)) {
        // The whole list forms one dictionary key, so it is translated as a unit and not entry by
        // entry.
        const QString key = ItemListText::joined(*descriptions);
        const QStringList parts = translatedParts(key);
        if (!parts.isEmpty()) {
            // The key was taken before the replacement; it is stored only when there are parts to
            // apply, so an untranslated list leaves no property behind.
            keepDesigned(component, DesignedDescriptions, key);
            ControlTexts::SetListProperty(component, name, parts);
        }
    }
}

void translateEditorButtons(QObject* component)
{
    const auto captions = ControlTexts::ListProperty(component, "buttonCaptions");
    if (!captions)
        return;
    const QString key = ControlTexts::ButtonsKey(*captions);
    // With the index and colon in front of each part, "0:" holds no caption text, so it is neither
    // looked up here nor filed by the collecting functions.
    if (key == QLatin1String("0:"))
        return;
    QStringList parts = translatedParts(key);
    // Each part starts with its button's index and a colon, taken as two characters.
    for (QString& part : parts)
        part = part.mid(2);
    if (!parts.isEmpty()) {
        keepDesigned(component, DesignedButtons, key);
        ControlTexts::SetListProperty(component, "buttonCaptions", parts);
    }
}

void collectComponent(QObject* component)
{
    // Actions are passed over just as in TranslateComponent, so no word is filed that would not be
    // applied.
    if (ControlTexts::KindOf(component) == ControlKind::Action)
        return;
    if (const auto caption = ControlTexts::CaptionOf(component))
        AddDictWord(*caption);
    if (const auto items = ControlTexts::ItemsOf(component))
        AddDictWord(items->key());
    if (const auto buttons = ControlTexts::ListProperty(component, "buttonCaptions")) {
        const QString key = ControlTexts::ButtonsKey(*buttons);
        if (key != QLatin1String("0:"))
            AddDictWord(key);
    }
    if (const auto descriptions = ControlTexts::ListProperty(component, "imageComboDescriptions"))
        AddDictWord(ItemListText::joined(*descriptions));
}

// As collectComponent, from the texts the component was designed with.
void collectLiveComponent(QObject* component)
{
    if (ControlTexts::KindOf(component) == ControlKind::Action)
        return;
    if (const auto caption = ControlTexts::CaptionOf(component))
        AddDictWord(designedOr(component, DesignedCaption, *caption));
    if (const auto items = ControlTexts::ItemsOf(component))
        AddDictWord(designedOr(component, DesignedItems, items->key()));
    if (const auto buttons = ControlTexts::ListProperty(component, "buttonCaptions")) {
        // The test below looks at the designed key, not at the captions now on the buttons.
        const QString key = designedOr(component, DesignedButtons, ControlTexts::ButtonsKey(*buttons));
        if (key != QLatin1String("0:"))
            AddDictWord(key);
    }
    if (const auto descriptions = ControlTexts::ListProperty(component, "imageComboDescriptions"))
        AddDictWord(designedOr(component, DesignedDescriptions, ItemListText::joined(*descriptions)));
}

QString className(const QObject* object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    // Forms are registered without their namespace: in "velmora::TFLangDict" the last "::" is at
    // 7, and the name from 9 on is "TFLangDict".
    const qsizetype scope = name.lastIndexOf(QLatin1String("::"));
    return scope < 0 ? name : name.mid(scope + 2);
}

} // namespace

void TranslateForm(QObject* root)
{
    if (!TranslationActive || !root)
        return;
    TraceSQL(QStringLiteral("Translate Start  "), false);
    // The bar manager's window items are handled apart, after the walk, and only their text is
    // translated.
    forEachComponent(root, TranslateComponent);
    TraceSQL(QStringLiteral("Translate End  "), false);
    for (QWidgetAction* item : barWindowItems(root)) {
        const QString translated = TranslateText(item->text(), false);
        if (!translated.isEmpty()) {
            // Stored before setText, which overwrites the text it is read from.
            keepDesigned(item, DesignedCaption, item->text());
            item->setText(translated);
        }
    }
}

void TranslateComponent(QObject* component)
{
    if (ControlTexts::KindOf(component) == ControlKind::Action)
        return;
    translateListProperty(component, "imageComboDescriptions");
    translateEditorButtons(component);

    // A blank caption is not looked up, and a blank answer leaves the caption as it is.
    if (const auto caption = ControlTexts::CaptionOf(component); caption && !caption->trimmed().isEmpty()) {
        const QString translated = TranslateText(*caption, false);
        if (!translated.trimmed().isEmpty()) {
            keepDesigned(component, DesignedCaption, *caption);
            ControlTexts::SetCaption(component, translated);
        }
    }

    ControlTexts::SwitchOffHint(component);

    if (const auto items = ControlTexts::ItemsOf(component)) {
        const QString key = items->key();
        const QStringList parts = key.isEmpty() ? QStringList() : translatedParts(key);
        if (!parts.isEmpty()) {
            keepDesigned(component, DesignedItems, key);
            // Reached only with parts to apply, so a list without a translation keeps its items.
            ControlTexts::SetItems(component, parts);
        }
    }
}

void CollectWords(QWidget* form)
{
    // ShowError throws, so without a foreign language neither the wait form is shown nor a word
    // filed.
    if (UserLanguage.isEmpty() || UserLanguage.toUpper() == QLatin1String("TR"))
        ShowError(QStringLiteral("Lütfen Önce Bir Dil Seçiniz."));
    ShowWaitForm(form->objectName() + QStringLiteral(" is translated now..."));
    // The new instance is never shown, and the unique_ptr frees it even when filing a word throws.
    // An unregistered class throws here, with the wait form already requested.
    const std::unique_ptr<QDialog> fresh(FormRegistry::create(className(form)));
    forEachComponent(fresh.get(), collectComponent);
    for (QWidgetAction* item : barWindowItems(fresh.get()))
        AddDictWord(item->text());
}

} // namespace velmora

namespace velmora {

void CollectLiveWords(QObject* root)
{
    if (UserLanguage.isEmpty() || UserLanguage.toUpper() == QLatin1String("TR"))
        ShowError(QStringLiteral("Lütfen Önce Bir Dil Seçiniz."));
    // Comes after the language check, so a missing language is reported even for a null root.
    if (!root)
        return;
    ShowWaitForm(root->objectName() + QStringLiteral(" is translated now..."));
    // No second instance is made: the texts come from the live components, with the kept ones
    // taking precedence.
    forEachComponent(root, collectLiveComponent);
    for (QWidgetAction* item : barWindowItems(root))
        AddDictWord(designedOr(item, DesignedCaption, item->text()));
}

} // namespace velmora
