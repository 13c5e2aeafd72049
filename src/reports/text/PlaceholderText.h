#pragma once

#include <QString>
#include <QTime>

namespace velmora {

// Shared rules for filling a layout placeholder: the value is cut or padded to exactly the
// placeholder's width, so every column stays where the layout's brackets put it.
namespace PlaceholderText {

enum class Alignment { Left, Right, Centre };

// Cut to width; right alignment pads on the left, centring puts the odd blank on the left;
// then padded on the right; brackets and control characters (a line break, a form feed, ESC)
// in the value become blanks, so a value neither moves the columns nor controls the printer.
QString fit(QStringView value, int width, Alignment alignment);
// A number as it is written into width columns: asterisks when it does not fit, since a
// number cut short reads as another amount.
QString fitNumber(const QString& text, int width);
// The same written over the width columns of line that begin at start.
void write(QString& line, qsizetype start, int width, QStringView value, Alignment alignment);

// A time of day in a column of width characters: with its seconds where they fit (a call at
// 08:00:01), else hours and minutes.
QString timeOfDay(const QTime& time, int width);

// A placeholder name as the engine reads it: blanks removed, then the first colon dropped
// together with the character after it (the ":N" and ":D" marks of the query form).
QString cleanName(const QString& text);

// A detail line holds both "{" and "}".
bool isDetailLine(QStringView line);
// A name with "$" or "€" marks a currency value.
bool namesCurrency(QStringView name);

// The first "[" at or after from and the first "]" after it; false when there is none.
bool find(const QString& line, qsizetype from, qsizetype* open, qsizetype* close);

} // namespace PlaceholderText
} // namespace velmora
