/*
 * Starts helper programs detached from this one. Opening a file or the calculator first settles on
 * a command, from an environment variable or a list of defaults, and then passes it to one launch
 * step that reports failures to the user. Every start ends in the same replaceable starter
 * function, so replacing it redirects direct calls to StartProgram as well.
 */
#include "core/util/Launchers.h"

#include "core/feedback/Messages.h"

#include <QProcess>
#include <QStandardPaths>

namespace velmora {

namespace {

ProgramStarter& starter()
{
    // Built on first use and returned by reference, so that setProgramStarter can assign to it. An
    // empty function means that QProcess does the work.
    static ProgramStarter current;
    return current;
}

bool startDetached(const QString& program, const QStringList& arguments)
{
    if (starter())
        return starter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

// The configured command split as a shell would split it, else the default.
QStringList configuredCommand(const char* variable, const QStringList& defaults)
{
    // A variable holding blanks alone counts as unset. A configured program is not looked up here,
    // so a wrong name shows up when the start fails.
    const QString configured = qEnvironmentVariable(variable).trimmed();
    if (!configured.isEmpty())
        return QProcess::splitCommand(configured);
    for (const QString& candidate : defaults) {
        if (!QStandardPaths::findExecutable(candidate).isEmpty())
            return {candidate};
    }
    return {};
}

// Starts command + extra; reports a command that is missing or fails to start.
void launch(const QStringList& command, const QStringList& extra, const QString& what, const char* variable)
{
    if (command.isEmpty()) {
        ShowMsg(QStringLiteral("%1 bulunamadı. Kullanılacak komutu %2 ortam değişkeniyle belirtebilirsiniz.")
                    .arg(what, QLatin1String(variable)));
        return;
    }
    const QString program = command.first();
    // The command's own arguments come before the extra ones: "gedit -w" with a.txt runs gedit
    // with "-w" and "a.txt".
    if (!startDetached(program, command.mid(1) + extra))
        ShowMsg(QStringLiteral("%1 başlatılamadı: %2. Kullanılacak komutu %3 ortam değişkeniyle belirtebilirsiniz.")
                    .arg(what, program, QLatin1String(variable)));
}

} // namespace

bool StartProgram(const QString& program, const QStringList& arguments)
{
    return startDetached(program, arguments);
}

void setProgramStarter(ProgramStarter newStarter)
{
    starter() = std::move(newStarter);
}

QStringList EditorCommand()
{
    return configuredCommand("VELMORA_EDITOR", {QStringLiteral("xdg-open")});
}

QStringList CalculatorCommand()
{
    return configuredCommand("VELMORA_CALCULATOR",
                             {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                              QStringLiteral("mate-calc"), QStringLiteral("xcalc")});
}

void OpenInNotepad(const QString& fileName)
{
    launch(EditorCommand(), {fileName}, QStringLiteral("Metin düzenleyici"), "VELMORA_EDITOR");
}

void RunCalculator()
{
    launch(CalculatorCommand(), {}, QStringLiteral("Hesap makinesi"), "VELMORA_CALCULATOR");
}

} // namespace velmora
