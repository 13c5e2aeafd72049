#include "core/data/PlainMessage.h"

#include "core/feedback/Prompter.h"

namespace velmora {

void showPlainMessage(const QString& text)
{
    MessageDialogRequest request;
    request.kind = MessageKind::Information;
    request.text = text;
    request.originalText = text;
    Prompter::instance().messageDialog(request);
}

} // namespace velmora
