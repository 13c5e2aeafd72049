/*
 * Keeps controls and dataset fields in step in both directions. Each writable bind connects the
 * control's change signal to write, and add stores the binding and shows it at once; dataset
 * notifications lead to refresh, which runs show over the stored bindings. The shared flag
 * m_showing is set while show fills a control, so that a value coming from the dataset is not
 * written back to it as if typed.
 */
#include "forms/admin/FieldBinder.h"

#include "core/feedback/ErrorHandler.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace velmora {

FieldBinder::FieldBinder(DataSet& dataSet, QObject* parent)
    : QObject(parent)
    , m_dataSet(dataSet)
{
    m_dataSet.addObserver(this);
}

void FieldBinder::add(Kind kind, QObject* control, const QString& fieldName, bool readOnly)
{
    m_bindings.push_back({kind, control, fieldName, readOnly});
    show(m_bindings.back());
}

void FieldBinder::bind(QLineEdit* edit, const QString& fieldName, bool readOnly)
{
    edit->setReadOnly(readOnly);
    // textEdited fires for typing but not for setText, so this handler needs no m_showing test of
    // its own.
    if (!readOnly)
        connect(edit, &QLineEdit::textEdited, this,
                guard([this, fieldName](const QString& text) { write(fieldName, text); }));
    add(Kind::Line, edit, fieldName, readOnly);
}

void FieldBinder::bind(QPlainTextEdit* memo, const QString& fieldName, bool readOnly)
{
    memo->setReadOnly(readOnly);
    // textChanged also fires when show calls setPlainText, hence the test of m_showing before the
    // memo's text is even read.
    if (!readOnly)
        connect(memo, &QPlainTextEdit::textChanged, this, guard([this, memo, fieldName] {
                    if (!m_showing)
                        write(fieldName, memo->toPlainText());
                }));
    add(Kind::Memo, memo, fieldName, readOnly);
}

void FieldBinder::bind(QSpinBox* spin, const QString& fieldName)
{
    connect(spin, &QSpinBox::valueChanged, this, guard([this, fieldName](int value) {
                if (!m_showing)
                    write(fieldName, value);
            }));
    add(Kind::Spin, spin, fieldName, false);
}

void FieldBinder::bind(QCheckBox* check, const QString& fieldName)
{
    connect(check, &QCheckBox::clicked, this,
            guard([this, fieldName](bool checked) { write(fieldName, checked ? 1 : 0); }));
    add(Kind::Check, check, fieldName, false);
}

void FieldBinder::bind(QButtonGroup* group, const QString& fieldName)
{
    connect(group, &QButtonGroup::idClicked, this, guard([this, fieldName](int id) { write(fieldName, id); }));
    add(Kind::Group, group, fieldName, false);
}

void FieldBinder::refresh()
{
    for (const Binding& binding : m_bindings)
        show(binding);
}

void FieldBinder::show(const Binding& binding)
{
    // The QPointer is null once the control has been destroyed; its binding stays in the list and
    // is passed over.
    if (!binding.control)
        return;
    const DataField* field = m_dataSet.isActive() ? m_dataSet.findField(binding.fieldName) : nullptr;
    // An insert into an empty dataset counts as a row. Without a row, or with an unknown field,
    // the control shows an empty value.
    const bool hasRow = field && (!m_dataSet.isEmpty() || m_dataSet.isInserting());
    const QVariant value = hasRow ? field->value() : QVariant();
    const QString text = hasRow ? field->asString() : QString();
    m_showing = true;
    switch (binding.kind) {
    case Kind::Line: {
        auto* edit = static_cast<QLineEdit*>(binding.control.data());
        // setText moves the cursor to the end, so an equal text is left alone while the user
        // types.
        if (edit->text() != text)
            edit->setText(text);
        break;
    }
    case Kind::Memo: {
        auto* memo = static_cast<QPlainTextEdit*>(binding.control.data());
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
        break;
    }
    case Kind::Spin:
        static_cast<QSpinBox*>(binding.control.data())->setValue(value.toInt());
        break;
    case Kind::Check:
        static_cast<QCheckBox*>(binding.control.data())->setChecked(value.toInt() == 1);
        break;
    case Kind::Group: {
        auto* group = static_cast<QButtonGroup*>(binding.control.data());
        // A null value would turn into 0 and could check a button with id 0, so it selects none.
        QAbstractButton* button = value.isNull() ? nullptr : group->button(value.toInt());
        if (button) {
            button->setChecked(true);
        } else if (QAbstractButton* checked = group->checkedButton()) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // off for that one step.
            group->setExclusive(false);
            checked->setChecked(false);
            group->setExclusive(true);
        }
        break;
    }
    }
    m_showing = false;
}

void FieldBinder::write(const QString& fieldName, const QVariant& value)
{
    if (m_showing || !m_dataSet.isActive())
        return;
    if (m_dataSet.isBrowsing()) {
        // With no row to edit, what was typed is dropped and the control goes back to its empty
        // value.
        if (m_dataSet.isEmpty()) {
            refresh();
            return;
        }
    }
    try {
        if (m_dataSet.isBrowsing())
            m_dataSet.edit();
        m_dataSet.fieldByName(fieldName).setValue(value);
    } catch (...) {
        refresh(); // the control shows the value the row kept
        throw;
    }
}

} // namespace velmora
