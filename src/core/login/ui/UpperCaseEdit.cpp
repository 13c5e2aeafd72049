/*
 * Keeps a line edit in upper case by rewriting its text on each change.
 */
#include "core/login/ui/UpperCaseEdit.h"

#include <QLineEdit>

namespace velmora {

void MakeUpperCase(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        // The setText below emits textChanged again; this return ends that second pass.
        if (upper == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

} // namespace velmora
