/*
 * Translates the texts of a report layout in place and files the translations in the sentence
 * dictionary. Translate finds the texts by their position relative to the first dash line and asks
 * its callback for each one; TranslateText does the work for a single text, from the suggestion
 * through the correction to the stored row. Layout columns depend on character positions, so Fit
 * brings a translation to the length of the text it replaces.
 */
#include "reports/classic/LayoutTranslation.h"

#include "core/data/TDDSet.h"
#include "core/i18n/DictionaryTables.h"
#include "core/i18n/FoldTurkish.h"

#include <QSet>

namespace velmora::LayoutTranslation {

namespace {

// Replaces the caption text of [start, start + width) by its translation, filled with at
// most 25 blanks towards the width.
void translateColumn(QString& captions, qsizetype start, qsizetype width, const QString& given,
                     const std::function<QString(const QString&)>& translate)
{
    QString result = translate(given);
    if (result.size() < width)
        result += QString(qMin<qsizetype>(width - result.size(), 25), QLatin1Char(' '));
    // The caption line may end before this column's dashes begin; the blanks make the replacement
    // land under its own column.
    if (start > captions.size())
        captions += QString(start - captions.size(), QLatin1Char(' '));
    captions.replace(start, width, result);
}

} // namespace

// For a text of 10 characters, a translation of 4 gets 6 blanks and one of 14 loses its last 4.
// For a text of 30, a translation of 5 ends at 23, because of the limit of 18.
QString Fit(const QString& given, const QString& translation)
{
    if (translation.size() < given.size())
        return translation + QString(qMin<qsizetype>(given.size() - translation.size(), 18), QLatin1Char(' '));
    return translation.left(given.size());
}

QStringList Translate(QStringList lines, const std::function<QString(const QString&)>& translate)
{
    qsizetype dashLine = -1;
    for (qsizetype i = 0; i < lines.size() && dashLine < 0; ++i)
        if (lines.at(i).contains(QLatin1String("----")))
            dashLine = i;
    // A dash line in first place has no caption line above it, so it counts as none.
    if (dashLine < 1 || lines.at(dashLine - 1).trimmed().isEmpty())
        return lines;

    const QString dashes = lines.at(dashLine);
    QString captions = lines.at(dashLine - 1);
    qsizetype start = -1;
    // With dashes " ---- ------" the first run starts at 1 and the blank at 5 ends it, so the
    // caption at 1 to 4 is translated and the next column starts at 6.
    for (qsizetype j = 0; j + 1 < dashes.size(); ++j) {
        if (start < 0) {
            if (dashes.at(j) == QLatin1Char('-'))
                start = j;
        } else if (dashes.at(j) == QLatin1Char(' ')) {
            translateColumn(captions, start, j - start, captions.mid(start, j - start), translate);
            start = j + 1;
        }
    }
    // No blank closes the last run, so its column is handled here and reaches to the end of the
    // caption line, even past the dashes.
    if (start >= 0 && start < captions.size()) {
        const QString last = captions.mid(start).trimmed();
        if (!last.isEmpty())
            translateColumn(captions, start, captions.size() - start, last, translate);
    }
    lines[dashLine - 1] = captions;

    // The title line; the statement line is never a layout line.
    const qsizetype title = dashLine - 3;
    if (title >= 1 && !lines.at(title).trimmed().isEmpty()) {
        const QString old = lines.at(title);
        // The indent is half the old line's length: 80 characters give 40 blanks, 100 give the
        // limit of 45.
        lines[title] = QString(qMin<qsizetype>(old.size() / 2, 45), QLatin1Char(' ')) + translate(old.trimmed());
    }

    for (qsizetype i = dashLine - 4; i >= 1; --i) {
        QString line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        QSet<QString> done;
        // Markers are left alone: "[BUGUN   ]" splits into "[BUGUN" and "]", and both are skipped.
        // A repeated word is asked for once, as the replacement changes all its occurrences in the
        // line.
        for (const QString& word : lines.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (word.startsWith(QLatin1Char('[')) || word == QLatin1String("]") || done.contains(word))
                continue;
            done.insert(word);
            line.replace(word, translate(word));
        }
        lines[i] = line;
    }
    return lines;
}

void StoreTranslation(TVelmoraDB& db, const QString& key, const QString& langCode, const QString& translation)
{
    TDDSet sentence(&db);
    sentence.setCommandText(QStringLiteral("SELECT * FROM LANGSENT WHERE LANGSENT = :LANGSENT"));
    sentence.setParam(QStringLiteral("LANGSENT"), key);
    sentence.open();
    if (sentence.isEmpty()) {
        sentence.append();
        sentence.fieldByName(QStringLiteral("FORMNAME")).setValue(QString());
        sentence.fieldByName(QStringLiteral("COMPNAME")).setValue(QString());
        sentence.fieldByName(QStringLiteral("LANGSENT")).setValue(key);
        sentence.post();
    }
    // Read after the post, so that a sentence row just added has its ID too; the translation row
    // refers to it.
    const QVariant id = sentence.fieldByName(QStringLiteral("LANGSENTID")).value();

    TDDSet row(&db);
    row.setCommandText(QStringLiteral("SELECT * FROM LANGSENTD WHERE LANGSENTID = :LANGSENTID AND LANGCODE = :LANGCODE"));
    row.setParam(QStringLiteral("LANGSENTID"), id);
    row.setParam(QStringLiteral("LANGCODE"), langCode);
    row.open();
    // One row per sentence and language: a later translation overwrites the earlier one.
    if (row.isEmpty()) {
        row.append();
        row.fieldByName(QStringLiteral("LANGSENTID")).setValue(id.toInt());
        row.fieldByName(QStringLiteral("LANGCODE")).setValue(langCode);
    } else {
        row.edit();
    }
    row.fieldByName(QStringLiteral("TRANSLATION")).setValue(translation);
    row.fieldByName(QStringLiteral("TRANSLATED")).setValue(true);
    row.post();
}

QString TranslateText(TVelmoraDB& db, const QString& text, const QString& langCode,
                      const std::function<void(const QString& text, QString& translation)>& correct)
{
    const QString key = FoldTurkish(text.trimmed()).toUpper();
    QString value = TranslateSentence(key, langCode);
    // Called without a test, so correct must hold a function.
    correct(text, value);
    if (value.isEmpty())
        value = text;
    // The full text is stored; only the returned copy is cut or filled to the layout's width.
    StoreTranslation(db, key, langCode, value);
    return Fit(text, value);
}

} // namespace velmora::LayoutTranslation
