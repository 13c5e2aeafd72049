/*
 * Maps skin names to palettes, applies them to the whole application and serves the skin combo of
 * the main form. ApplySkin records the choice in the shared LookState before it touches Qt, so
 * CurrentSkinName and NativeStyleActive report it even without a QApplication. The combo is
 * handled apart from this: ApplySkin does not update it, and the menu functions look it up anew on
 * each call.
 */
#include "core/ui/SkinLook.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace velmora {
namespace {

struct SkinColours {
    const char* name;
    QColor window;
    QColor base;
    QColor highlight;
};

const SkinColours Skins[] = {
    {"Blue", QColor(0xdf, 0xe8, 0xf6), QColor(0xff, 0xff, 0xff), QColor(0x3d, 0x6f, 0xb6)},
    {"Caramel", QColor(0xef, 0xe3, 0xcf), QColor(0xfd, 0xf8, 0xef), QColor(0xa8, 0x6b, 0x32)},
    {"Lilian", QColor(0xec, 0xe6, 0xf2), QColor(0xff, 0xfd, 0xff), QColor(0x8a, 0x6a, 0xb0)},
    {"MoneyTwins", QColor(0xd7, 0xe1, 0xea), QColor(0xf7, 0xfa, 0xfc), QColor(0x4a, 0x6e, 0x8c)},
    {"Office2010Blue", QColor(0xcf, 0xdd, 0xee), QColor(0xff, 0xff, 0xff), QColor(0x2b, 0x57, 0x9a)},
    {"Xmas2008Blue", QColor(0xc9, 0xd8, 0xec), QColor(0xf4, 0xf8, 0xfd), QColor(0x1f, 0x4e, 0x8c)},
};

struct LookState {
    QString current = QStringLiteral("Blue");
    bool native = false;
    QString platformStyle; // the style the application started with
};

LookState& state()
{
    static LookState look;
    return look;
}

// Ignores case. A name not in the table, "Native" among them, gets the first entry, so "Blue" has
// to stay first to remain the default.
const SkinColours& coloursOf(const QString& name)
{
    for (const SkinColours& skin : Skins) {
        if (name.compare(QLatin1String(skin.name), Qt::CaseInsensitive) == 0)
            return skin;
    }
    return Skins[0];
}

QPalette paletteOf(const SkinColours& skin)
{
    // This constructor derives the other roles from the window colour; the calls below then
    // replace the ones a skin sets itself.
    QPalette palette(skin.window);
    palette.setColor(QPalette::Base, skin.base);
    palette.setColor(QPalette::AlternateBase, skin.window.lighter(104));
    palette.setColor(QPalette::Highlight, skin.highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Button, skin.window);
    return palette;
}

// The first form named "FMain" decides: if it has no such combo the result is null, and callers
// must allow for that.
QComboBox* skinMenu()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("FMain"))
            return top->findChild<QComboBox*>(QStringLiteral("mnuSkins"));
    }
    return nullptr;
}

} // namespace

QStringList SkinNames()
{
    QStringList names;
    for (const SkinColours& skin : Skins)
        names.append(QLatin1String(skin.name));
    names.append(QStringLiteral("Native"));
    return names;
}

QString CurrentSkinName()
{
    return state().current;
}

bool NativeStyleActive()
{
    return state().native;
}

// The flag, not the name, selects the platform style: "Native" with nativeStyle false is drawn
// with Fusion and the default palette.
void ApplySkin(const QString& name, bool nativeStyle)
{
    LookState& look = state();
    look.current = name;
    look.native = nativeStyle;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // Noted once, before the first setStyle call below; later on style() would name the
    // replacement and the way back to the platform's look would be lost.
    if (look.platformStyle.isEmpty() && QApplication::style())
        look.platformStyle = QApplication::style()->name();
    if (nativeStyle) {
        if (QStyle* style = QStyleFactory::create(look.platformStyle)) {
            // QApplication takes ownership of the style, so it is not deleted here.
            QApplication::setStyle(style);
            QApplication::setPalette(style->standardPalette());
        }
        return;
    }
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QApplication::setPalette(paletteOf(coloursOf(name)));
}

void FillSkinMenu()
{
    // Filling only an empty list keeps a second call from doubling the names.
    if (QComboBox* menu = skinMenu(); menu && menu->count() == 0)
        menu->addItems(SkinNames());
}

void SelectSkinInMenu(const QString& name)
{
    // findText gives -1 for a name the list lacks, which leaves the combo with nothing selected.
    if (QComboBox* menu = skinMenu())
        menu->setCurrentIndex(menu->findText(name));
}

} // namespace velmora
