#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The file type filter of the documents window's open dialog as the settings write it:
// description and mask pairs, every part separated from the next by "|"
// ("Word Belge|*.doc*|PDF|*.pdf"). A mask may list several patterns with ";".
class DocumentFilter {
public:
    // The filter the settings give when none is set.
    static const QString& defaultFilter();
    // The same filter in the file dialog's form ("Word Belge (*.doc*);;PDF (*.pdf)"); a
    // description left without a mask is dropped.
    static QString toDialogFilter(const QString& pairs);
    // A list mask ("123*", "*.pdf;*.jpg") as name filters; empty for every file.
    static QStringList nameFilters(const QString& mask);
};

} // namespace velmora
