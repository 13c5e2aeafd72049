#pragma once

#include "core/util/Launchers.h"
#include "platform/IniFile.h"
#include "support/FsdmTestEnvironment.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace velmora::test {

// The programs the directory starts (mail, browser, editor), recorded instead of started.
class RecordedStarts {
public:
    RecordedStarts()
        : m_editor(qgetenv("VELMORA_EDITOR"))
    {
        // A named editor, so the test does not depend on what the machine has installed.
        qputenv("VELMORA_EDITOR", "metin-duzenleyici");
        setProgramStarter([this](const QString& program, const QStringList& arguments) {
            starts.push_back({program, arguments});
            if (onStart)
                onStart(program, arguments);
            return true;
        });
    }
    ~RecordedStarts()
    {
        setProgramStarter(nullptr);
        if (m_editor.isEmpty())
            qunsetenv("VELMORA_EDITOR");
        else
            qputenv("VELMORA_EDITOR", m_editor);
    }
    RecordedStarts(const RecordedStarts&) = delete;
    RecordedStarts& operator=(const RecordedStarts&) = delete;

    std::vector<std::pair<QString, QStringList>> starts;
    std::function<void(const QString&, const QStringList&)> onStart;

private:
    QByteArray m_editor;
};

// The values of an action log's section "Liste", in the file's order.
inline QStringList actionLogValues(const QString& path)
{
    const IniFile log(path);
    QStringList values;
    for (const QString& key : log.keys(QStringLiteral("Liste")))
        values << log.readString(QStringLiteral("Liste"), key);
    return values;
}

} // namespace velmora::test
