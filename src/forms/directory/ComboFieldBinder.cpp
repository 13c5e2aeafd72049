/*
 * Keeps editable combo boxes and the dataset's current row in step in both directions. The
 * dataset's notifications end in refresh(), which has show() copy each field into its combo, while
 * a text change by the user goes through write() to the field. The m_showing flag, shared by the
 * two paths, stops a value being shown from coming back as an edit.
 */
#include "forms/directory/ComboFieldBinder.h"

#include "core/feedback/ErrorHandler.h"

#include <QComboBox>

namespace velmora {

ComboFieldBinder::ComboFieldBinder(DataSet& dataSet, QObject* parent)
    : QObject(parent)
    , m_dataSet(dataSet)
{
    m_dataSet.addObserver(this);
}

ComboFieldBinder::~ComboFieldBinder() = default;

void ComboFieldBinder::bind(QComboBox* combo, const QString& fieldName)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    connect(combo, &QComboBox::currentTextChanged, this, guard([this, fieldName](const QString& text) {
                if (!m_showing)
                    write(fieldName, text);
            }));
    m_bindings.push_back({combo, fieldName});
    show(m_bindings.back());
}

void ComboFieldBinder::refresh()
{
    for (const Binding& binding : m_bindings)
        show(binding);
}

void ComboFieldBinder::show(const Binding& binding)
{
    if (!binding.combo)
        return;
    const DataField* field = m_dataSet.isActive() ? m_dataSet.findField(binding.fieldName) : nullptr;
    const bool hasRow = field && (!m_dataSet.isEmpty() || m_dataSet.isInserting());
    const QString text = hasRow ? field->asString() : QString();
    m_showing = true;
    if (binding.combo->currentText() != text)
        binding.combo->setCurrentText(text);
    m_showing = false;
}

void ComboFieldBinder::write(const QString& fieldName, const QString& text)
{
    // Without a row there is nothing to write to, so the typed text is wiped again; an inserting
    // dataset passes, even when empty.
    if (!m_dataSet.isActive() || (m_dataSet.isBrowsing() && m_dataSet.isEmpty())) {
        refresh();
        return;
    }
    DataField& field = m_dataSet.fieldByName(fieldName);
    // Stops here so that an equal text does not put the row into edit.
    if (field.asString() == text)
        return;
    try {
        if (m_dataSet.isBrowsing())
            m_dataSet.edit();
        // A cleared combo stores null, not an empty string.
        field.setValue(text.isEmpty() ? QVariant() : QVariant(text));
    } catch (...) {
        refresh(); // the list shows the value the row kept
        throw;
    }
}

} // namespace velmora
