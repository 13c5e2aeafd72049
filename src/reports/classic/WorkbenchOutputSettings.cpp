/*
 * Reads and writes output settings as texts in this computer's configuration; nothing is kept
 * here, so each read asks ReportServices again and each write goes straight to it.
 */
#include "reports/classic/WorkbenchOutputSettings.h"

#include "reports/ReportServices.h"

namespace velmora {

namespace {

const QString kPrinterSection = QStringLiteral("Printer");

} // namespace

QFont WorkbenchOutputSettings::editorFont() const
{
    bool ok = false;
    int size = m_services.GetPcConfig(kPrinterSection, QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("9"))
                   .trimmed()
                   .toInt(&ok);
    // A text that is no number, such as "abc", and a size of 0 or below both give 9, because QFont
    // takes only point sizes above zero.
    if (!ok || size <= 0)
        size = 9;
    QFont font(m_services.GetPcConfig(kPrinterSection, QStringLiteral("Ekran Çıktı Font Adı"), QStringLiteral("Courier")));
    font.setPointSize(size);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

void WorkbenchOutputSettings::setEditorFont(const QFont& font)
{
    m_services.SetPcConfig(kPrinterSection, QStringLiteral("Ekran Çıktı Font Adı"), font.family());
    // QFont gives a pointSize() of -1 for a font sized in pixels; stored so, it reads back as 9 in
    // editorFont().
    m_services.SetPcConfig(kPrinterSection, QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QString::number(font.pointSize()));
}

// Only the screen switch changes; a DOS choice made by printInDosMode() stays stored.
void WorkbenchOutputSettings::showOnScreen()
{
    m_services.SetPcConfig(kPrinterSection, QStringLiteral("Çıktıyı Ekranda Göster"), QStringLiteral("1"));
}

void WorkbenchOutputSettings::printInDosMode()
{
    m_services.SetPcConfig(kPrinterSection, QStringLiteral("Çıktıyı Ekranda Göster"), QStringLiteral("0"));
    m_services.SetPcConfig(kPrinterSection, QStringLiteral("Dos Çıktısı Kullan"), QStringLiteral("1"));
}

} // namespace velmora
