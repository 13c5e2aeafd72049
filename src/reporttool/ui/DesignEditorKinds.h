#pragma once

// The editor kinds a report column's "Tip" stores, by the grid suite's property names.

#include <QString>

namespace velmora::design {

inline const QString kCurrency = QStringLiteral("TcxCurrencyEditProperties");
inline const QString kDate = QStringLiteral("TcxDateEditProperties");
inline const QString kLookup = QStringLiteral("TcxLookupComboBoxProperties");

} // namespace velmora::design
