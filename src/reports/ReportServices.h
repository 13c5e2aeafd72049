#pragma once

#include "core/data/SqlDialect.h"

#include <QDate>
#include <QString>

#include <optional>

namespace velmora {

// What the report output needs of the application core: the settings store, the program
// date, the logged-in user, messages and prompts. Every member has a working default so
// the report engine runs on its own; the standard data module overrides them with the
// real store and dialogs, and tests override them to answer prompts and record messages.
class ReportServices {
public:
    virtual ~ReportServices() = default;

    // Settings store: the stored value of section and key, the default when none is stored.
    virtual QString GetConfig(const QString& section, const QString& key, const QString& defaultValue);
    // The same with the section made per computer.
    virtual QString GetPcConfig(const QString& section, const QString& key, const QString& defaultValue);
    // Stores a value; by default nothing is stored.
    virtual void SetConfig(const QString& section, const QString& key, const QString& value);
    virtual void SetPcConfig(const QString& section, const QString& key, const QString& value);
    // Empties the in-memory settings cache; false when there is none.
    virtual bool ClearConfigCache();

    // The hotel's business date; by default the clock's date.
    virtual QDate ProgramDate();
    // The program date as a T-SQL literal.
    virtual QString SQLProgramDate();
    // Whether the main connection's database has the feature; by default the local file's
    // answer (it has none of them).
    virtual bool DatabaseSupports(DatabaseFeature feature);

    // Code of the logged-in user (`User` of the standard data module).
    virtual QString UserCode();
    // Default database of the main connection.
    virtual QString ConnectionDatabaseName();

    virtual QString Translate(const QString& text);
    // Information message; the caller continues.
    virtual void ShowMsg(const QString& message);
    // Yes/No/Cancel question; true only for Yes. Without a dialog the answer is No.
    virtual bool ConfirmBox(const QString& text);
    // Password gate against the setting of section "Sistem" named key: passes at once when
    // nothing is stored; without a dialog a stored password refuses.
    virtual bool AskPassword(const QString& key, const QString& defaultValue);
    virtual void OpenInNotepad(const QString& fileName);
    // Opens a file with the program the desktop associates with its type; false when none
    // could be started. When the desktop's opener starts but finds no program for the type,
    // it is said later, with the file's path (DocumentNotOpened).
    virtual bool OpenDocument(const QString& fileName);
    // "Dosya açılamadı: " and the file's path: a written file that no program opened.
    static QString DocumentNotOpened(const QString& fileName);
    // A message box with the error icon and an OK button; the caller continues.
    virtual void ShowErrorBox(const QString& message);

    // The wait cursor while exporting.
    virtual void StartWait();
    virtual void StopWait();
    // The wait form with its step texts while mailing.
    virtual void ShowWaitForm(const QString& text);
    virtual void SetWaitText(const QString& text);
    virtual void CloseWaitForm();

    // The whole part of an amount in Turkish words.
    virtual QString SayiyiYaziyaCevir(double amount);

    // The extra condition text (`EkSQL`) of the classic report query form when it is open.
    virtual QString QueryFormExtraCondition();

    // The update server's transfers (each asks its password and a confirmation); by default
    // nothing is transferred and the answer is false.
    virtual bool FtpDosyalariIndir(const QString& fileList, const QString& defaultFolder);
    virtual bool FtpDosyalariYukle(const QString& fileList, const QString& defaultFolder);
    virtual bool FtpDiziniIndir(const QString& remoteFolder, const QString& localFolder);
    // The system password gate; by default it passes.
    virtual bool AskSystemPassword();
    // Whether the group may list the form; by default it may.
    virtual bool HasListRight(const QString& group, const QString& form);
    // A free text from the user (an input box); nullopt when cancelled, by default.
    virtual std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& defaultText);
};

} // namespace velmora
