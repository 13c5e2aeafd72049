#pragma once

#include <QChar>
#include <QString>

namespace velmora {

// The Turkish letters ç Ç ğ Ğ ı İ ö Ö ş Ş ü Ü and the plain letters c C g G i I o O s S u U
// that stand for them where only ASCII may go (dictionary keys, the exchange's name field).
namespace TurkishLetters {

// The plain letter for a Turkish one; any other character as it is.
QChar plain(QChar c);
// Every Turkish letter of text replaced by its plain letter.
QString toPlain(const QString& text);

} // namespace TurkishLetters
} // namespace velmora
