/*
 * Helpers for building administration forms: they fill a dataset's field list from a table of
 * specs, and add a panel, a menu item or a memo font. The panel and the menu item belong to their
 * Qt parents, so the returned pointers are not the caller's to free.
 */
#include "forms/admin/AdminFormParts.h"

#include "forms/stddev/TFStdDev.h"
#include "platform/dataset/DataSet.h"

#include <QAction>
#include <QFontDatabase>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velmora {

void AddFields(DataSet& dataSet, std::initializer_list<FieldSpec> specs)
{
    for (const FieldSpec& spec : specs) {
        DataField& field = dataSet.addField(QLatin1String(spec.name), spec.kind, spec.size);
        field.setDisplayLabel(QString::fromUtf8(spec.caption));
        field.setVisible(spec.visible);
        if (spec.kind == FieldKind::AutoInc)
            field.setReadOnly(true);
    }
}

QWidget* AddRecordPanel(TFStdDev& form)
{
    auto* panel = new QWidget(form.Panel3);
    panel->setObjectName(QStringLiteral("PRecord"));
    // Without a vertical box layout on Panel3 the panel is still its child, but nothing places it.
    if (auto* layout = qobject_cast<QVBoxLayout*>(form.Panel3->layout()))
        layout->insertWidget(1, panel); // after the layout control, above the record grid
    return panel;
}

QAction* AddMenuItem(TFStdDev& form, const char* name, const QString& caption)
{
    QAction* item = form.StdMenu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

void UseFixedPitch(QPlainTextEdit* memo)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // QFontInfo describes the font the system really matched, so a proportional substitute for
    // Courier New is noticed and replaced.
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    memo->setFont(font);
}

} // namespace velmora
