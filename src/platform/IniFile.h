#pragma once

#include "platform/CodePage.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace velmora {

// An INI file as the system keeps them ("Database.Ini", form design files, "ErrorLog.Txt"):
// section and key names compare case-insensitively, the order of sections and keys is kept,
// values are kept exactly as written, code page 1254 unless the file starts with a UTF-8 or
// UTF-16 byte-order mark or is valid UTF-8 without one (then it is written back in that
// encoding), CR LF line ends (a file read keeps its own). A value holding a line break is
// written in double quotes with its backslashes and line breaks escaped ("\\", "\r", "\n"),
// so it stays one entry.
// The file is read on construction; writes change memory until save().
class IniFile {
public:
    explicit IniFile(QString path);
    // An INI document held in memory (a design kept in a database column): no file behind it.
    static IniFile fromText(const QString& text);
    // The document as text, CR LF line ends; with blankLineAfterSections each section is
    // followed by an empty line, as a document written for a stream is laid out.
    QString text(bool blankLineAfterSections = false) const;

    const QString& path() const { return m_path; }
    bool exists() const;
    // Reads the file again, dropping unsaved changes. Returns false when it cannot be read
    // (a missing file is not an error: it reads as empty).
    bool reload();
    // Writes the whole file. Returns false when it cannot be written, or when the file exists
    // but could not be read at the last (re)load: it is never written over unread.
    bool save() const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" / "0"

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    void eraseKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

private:
    struct Entry {
        QString key;   // empty for a line that is not key=value (comment, blank); kept as raw
        QString value;
        QString raw;
    };
    struct Section {
        QString name;
        QString header; // the line as read; empty for a section made here
        std::vector<Entry> entries;
    };

    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    const Entry* findEntry(const QString& section, const QString& key) const;
    void parse(const QString& text);

    QString m_path;
    std::vector<Entry> m_preamble; // lines before the first section
    std::vector<Section> m_sections;
    CodePage::TextEncoding m_encoding = CodePage::TextEncoding::Cp1254;
    QString m_lineEnd = QStringLiteral("\r\n");
    bool m_lastLineEnded = true; // false: the file read ended without a line end
    bool m_unread = false;       // the file exists but could not be read
};

} // namespace velmora
