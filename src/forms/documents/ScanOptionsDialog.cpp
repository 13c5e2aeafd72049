/*
 * Builds a form of editors from a device's option descriptions and reads the chosen values back by
 * option name. The constructor fills m_shown and m_editors in step, so one index names the same
 * option in both, and settings() depends on that. ask() runs the dialog and merges the values into
 * the caller's settings only when it was accepted.
 */
#include "forms/documents/ScanOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace velmora {

namespace {

// An option outside the table falls back to the title that came with it.
QString titleOf(const ScanOption& option)
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("source"), QStringLiteral("Kaynak")},
        {QStringLiteral("mode"), QStringLiteral("Renk")},
        {QStringLiteral("resolution"), QStringLiteral("Çözünürlük")},
        {QStringLiteral("tl-x"), QStringLiteral("Sol")},
        {QStringLiteral("tl-y"), QStringLiteral("Üst")},
        {QStringLiteral("br-x"), QStringLiteral("Sağ")},
        {QStringLiteral("br-y"), QStringLiteral("Alt")},
    };
    return titles.value(option.name, option.title);
}

QString suffixOf(ScanOption::Unit unit)
{
    switch (unit) {
    case ScanOption::Unit::Dpi: return QStringLiteral(" dpi");
    case ScanOption::Unit::Millimetre: return QStringLiteral(" mm");
    case ScanOption::Unit::Percent: return QStringLiteral(" %");
    case ScanOption::Unit::Pixel: return QStringLiteral(" px");
    default: return QString();
    }
}

// Up to 10 significant digits without trailing zeros: 300.0 gives "300" and 215.9 gives "215.9".
QString numberText(double value)
{
    return QString::number(value, 'g', 10);
}

} // namespace

ScanOptionsDialog::ScanOptionsDialog(const QString& device, const QList<ScanOption>& options,
                                     const ScanSettings& settings, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ScanOptionsDialog"));
    setWindowTitle(QStringLiteral("Ayar - %1").arg(device));
    auto* form = new QFormLayout;
    // The rows follow the order of scanDialogOptionNames(), not that of the device's list. An
    // option that is missing, inactive or not settable gets no row, and so no entry in settings().
    for (const QString& name : scanDialogOptionNames()) {
        const ScanOption* option = findScanOption(options, name);
        if (!option || !option->active || !option->settable)
            continue;
        const QVariant value = settings.value(name, option->value);
        QWidget* editor = nullptr;
        // The order of the tests matters: a list of choices must be found before the plain number
        // case, or a number with fixed choices would get a free spin box. A String without choices
        // ends in the last branch and gets no row.
        if (option->type == ScanOption::Type::Bool) {
            auto* box = new QCheckBox(this);
            box->setChecked(value.toBool());
            editor = box;
        } else if (!option->textChoices.isEmpty() || !option->numberChoices.isEmpty()) {
            auto* combo = new QComboBox(this);
            if (option->type == ScanOption::Type::String) {
                combo->addItems(option->textChoices);
                // findText() gives -1 for a stored value that is not among the choices; qMax then
                // selects the first one.
                combo->setCurrentIndex(qMax(0, combo->findText(value.toString())));
            } else {
                // The number goes in as the item's data, so settings() gets 300 back without
                // parsing "300 dpi".
                for (double choice : option->numberChoices)
                    combo->addItem(numberText(choice) + suffixOf(option->unit), choice);
                // findData() needs an exact match, so the value first goes through
                // nearestNumber(); without a match the first entry is selected.
                combo->setCurrentIndex(qMax(0, combo->findData(option->nearestNumber(value.toDouble()))));
            }
            editor = combo;
        } else if (option->type != ScanOption::Type::String) {
            auto* spin = new QDoubleSpinBox(this);
            // Set before the range and the value, as the box rounds both to its decimals.
            spin->setDecimals(option->type == ScanOption::Type::Fixed ? 2 : 0);
            // The box's own range ends at 99.99 and would cut a value of 300, so an option without
            // a range gets wide limits.
            spin->setRange(option->hasRange ? option->minimum : -1e9, option->hasRange ? option->maximum : 1e9);
            // With no positive step the box keeps its own step of 1.
            if (option->step > 0)
                spin->setSingleStep(option->step);
            spin->setSuffix(suffixOf(option->unit));
            spin->setValue(value.toDouble());
            editor = spin;
        } else {
            continue;
        }
        editor->setObjectName(name);
        form->addRow(titleOf(*option), editor);
        // A copy, so settings() does not need the caller's option list to live on.
        m_shown << *option;
        m_editors << editor;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

ScanSettings ScanOptionsDialog::settings() const
{
    ScanSettings result;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        const ScanOption& option = m_shown[i];
        QWidget* editor = m_editors[i];
        // The editor's class tells how to read it. A combo gives its text for a String and its
        // item data for a number; a spin box value passes through nearestNumber(), since the user
        // can type values between the steps.
        if (auto* box = qobject_cast<QCheckBox*>(editor))
            result.insert(option.name, box->isChecked());
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            result.insert(option.name, option.type == ScanOption::Type::String ? QVariant(combo->currentText())
                                                                               : combo->currentData());
        else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
            result.insert(option.name, option.nearestNumber(spin->value()));
    }
    return result;
}

bool ScanOptionsDialog::ask(QWidget* parent, const QString& device, const QList<ScanOption>& options,
                            ScanSettings& settings)
{
    ScanOptionsDialog dialog(device, options, settings, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const ScanSettings chosen = dialog.settings();
    // Merged key by key: entries for options that had no row keep their stored values.
    for (auto it = chosen.begin(); it != chosen.end(); ++it)
        settings.insert(it.key(), it.value());
    return true;
}

} // namespace velmora
