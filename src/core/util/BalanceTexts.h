#pragma once

#include <QString>

namespace velmora {

class DataSet;

// Balances over a dataset and their texts.

// A balance with its side: |value| with thousands separators and digits decimals, then
// " (B)" when value > 0 (debit), " (A)" when value < 0 (credit), " (-)" when it is 0.
QString FormatBalanceBA(int digits, double value);

// An amount in the currency format: 2 decimals, thousands separators, the local currency
// after it ("-40,00 TL").
QString FormatCurrencyAmount(double value);

// Sum of field b minus sum of field a (when a is given) over every row of t. A closed t is
// opened and closed again; the row position is kept and the controls stay quiet meanwhile,
// also when a field is missing (AppError).
double BakiyeHesapla(DataSet& t, const QString& b, const QString& a);

// "Borç :<sum b>  Alacak :<sum a>  Bakiye :<sum b - sum a>" in the currency format.
QString BABHesapla(DataSet& t, const QString& b, const QString& a);

} // namespace velmora
