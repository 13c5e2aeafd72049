/*
 * Routes status texts and SQL trace lines to the output in force, looked up on every call: the
 * replaceable slot, then the user interface's, then one that discards everything. SetStatusText
 * and TraceSQL are the callers' entry points and need no check that a window exists.
 */
#include "core/feedback/StatusOutput.h"

#include "platform/Clock.h"
#include "platform/ErrorLogSink.h"
#include "platform/FormatSettings.h"

#include <exception>

namespace velmora {
namespace {

class NoStatusOutput : public StatusOutput {
public:
    void setStatusText(const QString&, int) override {}
    void traceSql(const QString&, bool) override {}
};

} // namespace

Replaceable<StatusOutput>& StatusOutput::replaceable()
{
    static Replaceable<StatusOutput> slot;
    return slot;
}

Replaceable<StatusOutput>& StatusOutput::userInterface()
{
    static Replaceable<StatusOutput> slot;
    return slot;
}

StatusOutput& StatusOutput::instance()
{
    if (StatusOutput* installed = replaceable().installed())
        return *installed;
    if (StatusOutput* shown = userInterface().installed())
        return *shown;
    static NoStatusOutput nothing;
    return nothing;
}

void SetStatusText(const QString& text, int index)
{
    try {
        StatusOutput::instance().setStatusText(text, index);
    } catch (const std::exception& e) {
        // A status text that fails is logged and the caller's work goes on.
        ErrorLogSink::log(QString::fromUtf8(e.what()));
    }
}

void TraceSQL(const QString& text, bool isError)
{
    // Tested first, so no time is read or formatted and no output is looked up while tracing is
    // off.
    if (!SQLTraceActive)
        return;
    StatusOutput::instance().traceSql(formatLongTime(Clock::instance().now().time()) + QStringLiteral(" : ") + text,
                                      isError);
}

} // namespace velmora
