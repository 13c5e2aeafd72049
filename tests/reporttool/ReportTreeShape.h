#pragma once

#include "reporttool/ui/TfrmTree.h"

#include <QStringList>
#include <QTreeWidgetItem>

namespace velmora::test {

// The shown tree below parent as "Title(child child) Title".
inline QString treeShape(QTreeWidgetItem* parent)
{
    QStringList parts;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* c = parent->child(i);
        QString text = c->text(TfrmTree::colTITLE);
        if (c->childCount())
            text += QLatin1Char('(') + treeShape(c) + QLatin1Char(')');
        parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace velmora::test
