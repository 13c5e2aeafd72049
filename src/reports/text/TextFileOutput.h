#pragma once

#include "reports/text/TextReportSinks.h"

#include <functional>

namespace velmora {

// The text-file output: asks for a file in the program's "Text" folder and saves the lines
// there, CR LF after every line, in the encoding the layout was read with.
class TextFileOutput : public TextFileSink {
public:
    // Asked with the initial folder, the default extension and the filter; returns the
    // chosen path, empty when the user cancels.
    using SavePrompt = std::function<QString(const QString& folder, const QString& defaultExtension, const QString& filter)>;

    explicit TextFileOutput(SavePrompt prompt) : m_prompt(std::move(prompt)) {}

    void saveLines(const QStringList& lines, CodePage::TextEncoding encoding) override;

private:
    SavePrompt m_prompt;
};

} // namespace velmora
