#pragma once

#include <QString>

namespace velmora {

class TFStdBelge;

// Where the documents of a list form's row are kept, and the window that shows them.
class DocumentsWindow {
public:
    struct Target {
        QString folder; // ends in "/"
        QString mask;   // empty: every file
    };

    // With [Belgeler] "Belgeler Sabit Bir Klasorde Kullaniliyor" other than "1": the program
    // folder + "BELGELER/" + formName + "/" + key ("00" when empty) + "/", every file. With
    // "1": the [Belgeler] "Belgeler Klasoru" folder (default the program folder +
    // "BELGELER/"), the files whose names start with documentNo.
    static Target targetFor(const QString& formName, const QString& key, const QString& documentNo);

    // The documents window (created when there is none) on the target, its folder created,
    // shown without a modal run.
    static TFStdBelge* show(const QString& formName, const QString& key, const QString& documentNo);
};

} // namespace velmora
