#pragma once

#include <QFont>

namespace velmora {

class ReportServices;

// This computer's output settings that the classic report workbench sets and reads (the
// "Printer" section): the editor's font, which the screen output uses too, and whether output
// is shown on screen or printed in DOS mode.
class WorkbenchOutputSettings {
public:
    explicit WorkbenchOutputSettings(ReportServices& services) : m_services(services) {}

    // "Ekran Çıktı Font Adı" (Courier) at "Ekran Çıktı Font Büyüklüğü" points (9; also where
    // the size is no positive number), a typewriter face.
    QFont editorFont() const;
    void setEditorFont(const QFont& font);
    void showOnScreen();
    // DOS output, not on screen.
    void printInDosMode();

private:
    ReportServices& m_services;
};

} // namespace velmora
