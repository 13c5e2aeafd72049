/*
 * Edits the stored screen, Windows print and DOS print settings in one form. FormShow fills the
 * edits from the services and BtnPostClick writes them back under the same section and keys, so a
 * key changed in one place must change in the other. The output type takes another path: it is
 * read from and written to the shared ReportContext. After a save the settings cache is cleared
 * before the text report window applies the new values. The font buttons borrow that window's font
 * chooser and change only the edits until the user saves.
 */
#include "reports/text/ui/TFPrnSetup.h"

#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/text/ui/TFCikti.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kSection = QStringLiteral("Printer");

// The items are only suggestions: the box is editable, so currentText can be a value outside the
// list, empty or not a number.
QComboBox* comboBox(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->addItems(items);
    return box;
}

QLineEdit* lineEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QStringList numbers(std::initializer_list<int> values)
{
    QStringList list;
    for (int value : values)
        list << QString::number(value);
    return list;
}

// The text report window that opened the dialog, else the open one.
TFCikti* textWindow(QWidget* dialog)
{
    // The parent chain comes first so that, with several report windows open, the one that opened
    // the dialog is preferred. A dialog without a parent goes straight to the top-level windows.
    for (QWidget* w = dialog->parentWidget(); w; w = w->parentWidget()) {
        if (auto* window = qobject_cast<TFCikti*>(w))
            return window;
    }
    // Both the name and the type must match here, and the first hit wins. Callers have to handle
    // null, which means neither search found a window.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("FCikti"))
            if (auto* window = qobject_cast<TFCikti*>(w))
                return window;
    }
    return nullptr;
}

} // namespace

TFPrnSetup::TFPrnSetup(ReportServices& services, ReportContext& context, QWidget* parent)
    : TFSimple(parent), m_services(services), m_context(context)
{
    setObjectName(QStringLiteral("FPrnSetup"));
    setWindowTitle(QStringLiteral("Ekran ve Yazici Ayarlari"));

    auto* panel = new QGroupBox(QStringLiteral("Ayarlar"), Panel3);
    panel->setObjectName(QStringLiteral("GroupBox5"));

    auto* screen = new QGroupBox(QStringLiteral("Ekran Ayarlari"), panel);
    EkranFontName = lineEdit(QStringLiteral("EkranFontName"), screen);
    SpeedButton1 = new QToolButton(screen);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    EkranFontSize = comboBox(QStringLiteral("EkranFontSize"), numbers({7, 8, 9, 10, 11, 12, 14, 16}), screen);
    auto* screenLayout = new QGridLayout(screen);
    screenLayout->addWidget(EkranFontName, 0, 0);
    screenLayout->addWidget(SpeedButton1, 0, 1);
    screenLayout->addWidget(EkranFontSize, 0, 2);

    auto* windows = new QGroupBox(QStringLiteral("Windows Yazici Çiktisi"), panel);
    WinSatS = comboBox(QStringLiteral("WinSatS"), numbers({45, 50, 55, 60, 65, 70, 75, 80, 85}), windows);
    WinFontName = lineEdit(QStringLiteral("WinFontName"), windows);
    SpeedButton2 = new QToolButton(windows);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("..."));
    WinFontSize = comboBox(QStringLiteral("WinFontSize"), {}, windows);
    auto* windowsLayout = new QGridLayout(windows);
    windowsLayout->addWidget(WinSatS, 0, 0);
    windowsLayout->addWidget(WinFontName, 0, 1);
    windowsLayout->addWidget(SpeedButton2, 0, 2);
    windowsLayout->addWidget(WinFontSize, 0, 3);

    auto* dos = new QGroupBox(QStringLiteral("Dos Yazici Çiktisi"), panel);
    DosSatS = comboBox(QStringLiteral("DosSatS"), numbers({45, 47, 50, 52, 55, 57, 60}), dos);
    DosKoyu = lineEdit(QStringLiteral("DosKoyu"), dos);
    DosDar = lineEdit(QStringLiteral("DosDar"), dos);
    auto* dosLayout = new QFormLayout(dos);
    dosLayout->addRow(DosSatS);
    dosLayout->addRow(QStringLiteral("Koyu Yazi"), DosKoyu);
    dosLayout->addRow(QStringLiteral("Dar Yazi"), DosDar);

    RGCikti = new QGroupBox(QStringLiteral("Standart Çikti Türü"), panel);
    RGCikti->setObjectName(QStringLiteral("RGCikti"));
    RGCiktiItems = new QButtonGroup(RGCikti);
    auto* typeLayout = new QGridLayout(RGCikti);
    const QStringList types = {QStringLiteral("Ekran I"), QStringLiteral("Ekran II"), QStringLiteral("Excel"),
                               QStringLiteral("Dosya")};
    for (int i = 0; i < types.size(); ++i) {
        auto* item = new QRadioButton(types.at(i), RGCikti);
        // The button id is the output type itself, so checkedId and button(index) need no mapping.
        // Reordering the captions would change what a stored number means.
        RGCiktiItems->addButton(item, i);
        typeLayout->addWidget(item, i / 2, i % 2);
    }

    auto* panelLayout = new QVBoxLayout(panel);
    for (QWidget* box : {static_cast<QWidget*>(screen), static_cast<QWidget*>(windows), static_cast<QWidget*>(dos),
                         static_cast<QWidget*>(RGCikti)})
        panelLayout->addWidget(box);
    auto* layout = new QVBoxLayout(Panel3);
    layout->addWidget(panel);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { chooseFont(EkranFontName, EkranFontSize); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { chooseFont(WinFontName, WinFontSize); });
}

int TFPrnSetup::OutputTypeIndex() const
{
    // Gives -1 while no item is checked, which BtnPostClick tests before storing.
    return RGCiktiItems->checkedId();
}

void TFPrnSetup::SetOutputTypeIndex(int index)
{
    // An index without a button yields null and leaves the current choice as it is.
    if (QAbstractButton* item = RGCiktiItems->button(index))
        item->setChecked(true);
}

void TFPrnSetup::FormShow()
{
    TFSimple::FormShow();
    // The keys hold Turkish letters outside ASCII, so they are decoded as UTF-8 explicitly. The
    // default is shown when the services have no value for the key.
    const auto read = [this](const char* key, const char* defaultValue) {
        return m_services.GetPcConfig(kSection, QString::fromUtf8(key), QString::fromUtf8(defaultValue));
    };
    EkranFontName->setText(read("Ekran Çıktı Font Adı", "Courier New"));
    EkranFontSize->setEditText(read("Ekran Çıktı Font Büyüklüğü", "9"));
    WinSatS->setEditText(read("Windows Çıktısında Satır Sayısı", "75"));
    WinFontName->setText(read("Windows Çıktısındaki Font Adı", "Courier New"));
    WinFontSize->setEditText(read("Windows Çıktısındaki Font Büyüklüğü", "8"));
    DosSatS->setEditText(read("DOS Çıktı Satır Sayısı", "55"));
    DosKoyu->setText(read("DOS Çıktı Koyu Yazı Komutu", "027014"));
    DosDar->setText(read("DOS Çıktı Dar Yazı Modu", "027015"));
    // Types above 3 (5 XML, 9 printer) show the last item.
    SetOutputTypeIndex(std::clamp(m_context.ListOutputType, 0, 3));
}

void TFPrnSetup::BtnPostClick()
{
    // An emptied edit is skipped, so the value stored earlier stays in force instead of being
    // overwritten by a blank font name or line count.
    const auto storeFilled = [this](const char* key, const QString& text) {
        if (!text.isEmpty())
            m_services.SetPcConfig(kSection, QString::fromUtf8(key), text);
    };
    storeFilled("Windows Çıktısında Satır Sayısı", WinSatS->currentText());
    storeFilled("Windows Çıktısındaki Font Büyüklüğü", WinFontSize->currentText());
    storeFilled("Windows Çıktısındaki Font Adı", WinFontName->text());
    storeFilled("Ekran Çıktı Font Adı", EkranFontName->text());
    storeFilled("Ekran Çıktı Font Büyüklüğü", EkranFontSize->currentText());
    storeFilled("DOS Çıktı Satır Sayısı", DosSatS->currentText());
    // The two DOS commands bypass storeFilled: an empty text is a valid choice here and must be
    // stored, or the user could not remove a command.
    m_services.SetPcConfig(kSection, QStringLiteral("DOS Çıktı Koyu Yazı Komutu"), DosKoyu->text());
    m_services.SetPcConfig(kSection, QStringLiteral("DOS Çıktı Dar Yazı Modu"), DosDar->text());
    // For this run only: the next start reads the stored type again.
    if (OutputTypeIndex() >= 0)
        m_context.ListOutputType = OutputTypeIndex();
    // Has to come after the last write and before ApplyPrinterSettings below, which would
    // otherwise risk reading the old values from the cache.
    m_services.ClearConfigCache();
    // The window lookup that follows still starts from this dialog, so the base call must not
    // destroy it.
    TFSimple::BtnPostClick();
    if (TFCikti* window = textWindow(this))
        window->ApplyPrinterSettings();
}

void TFPrnSetup::chooseFont(QLineEdit* name, QComboBox* size)
{
    // The font dialog belongs to the report window, so without one the button does nothing.
    TFCikti* window = textWindow(this);
    if (!window)
        return;
    // Size text that is not a number becomes 0, for which QFont falls back to its default size. A
    // cancelled dialog returns nullopt and leaves both edits unchanged.
    const std::optional<QFont> font = window->ChooseFont(QFont(name->text(), size->currentText().toInt()));
    if (!font)
        return;
    size->setEditText(QString::number(font->pointSize()));
    name->setText(font->family());
}

} // namespace velmora
