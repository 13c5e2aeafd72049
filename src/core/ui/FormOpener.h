#pragma once

#include <QPointer>
#include <QString>

class QAbstractButton;
class QDialog;
class QObject;
class QWidget;

namespace velmora {

// Opening forms by class name (see FormRegistry), with the rights check of the user's group
// (UserG) on the form's caption. "Tabbed" means: not modal, and MdiMode on; a tabbed form
// stays open with a tab in the open-forms tab bar and is reused, re-filtered, when it is
// opened again. Refusals show the no-rights message and open nothing; nothing raises for
// them.

// Modes of OpenForm for a list form: -1 open empty with a new row; 0 list, the filter added
// to the list's own; 1 open the rows of the filter and edit (a warning and no form when none
// matches); any other as 0. A list form's AP gets the absolute value.
void OpenForm(const QString& formClass, QPointer<QDialog>& form, int mode, const QString& filter, bool modal,
              QWidget* sender);

// A fresh form on page pageIndex of its "PC" pages, shown modally and freed; the modal
// result, 0 when refused.
int ShowFormModal(const QString& formClass, QPointer<QDialog>& form, int pageIndex, QWidget* sender);

// A list form opened modally to choose a row; 99 when one was chosen (SelectedValue), else
// the modal result, 0 when refused.
int SelectFromForm(const QString& formClass, QPointer<QDialog>& form, const QString& filter);

// A plain standard list ("TFStdDev") over a table or a SELECT, to choose a row; the modal
// result, 0 when refused.
int ShowTableList(const QString& tableOrSql, const QString& filter, const QString& caption);

// Brings forward the open form named like sender without its first four characters.
void ShowNavForm(QObject* sender);

// The shortcut of a standard list form's tool-bar button from [Sistem] "Standart Form " +
// caption + " Kısayolu"; it is also added to the button's hint.
void ApplyButtonShortcut(QAbstractButton* button);

} // namespace velmora
