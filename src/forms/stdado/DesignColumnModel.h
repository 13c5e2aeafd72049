#pragma once

#include <QHash>
#include <QIdentityProxyModel>
#include <QString>

namespace velmora {

// The list grid's titles: the design file's captions over the dataset's columns.
class DesignColumnModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QHash<QString, QString> captions; // upper-case field -> caption

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            const QString field = sourceModel()->headerData(section, orientation, role).toString().toUpper();
            const auto it = captions.constFind(field);
            if (it != captions.constEnd())
                return *it;
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace velmora
