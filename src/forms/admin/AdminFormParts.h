#pragma once

#include "platform/dataset/FieldKind.h"

#include <QString>
#include <initializer_list>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace velmora {

class DataSet;
class TFStdDev;

// One persistent field of an administration list: its column, kind, size, caption and
// whether lists show it.
struct FieldSpec {
    const char* name;
    FieldKind kind;
    int size;
    const char* caption; // UTF-8
    bool visible = true;
};

// Adds the fields to the closed dataset in order (the first is the row's key for audit rows).
void AddFields(DataSet& dataSet, std::initializer_list<FieldSpec> specs);

// A container for the edit controls of the form's record page, placed above its grid.
QWidget* AddRecordPanel(TFStdDev& form);

// An item of the form's own main menu, named and captioned.
QAction* AddMenuItem(TFStdDev& form, const char* name, const QString& caption);

// A memo in a fixed-pitch font.
void UseFixedPitch(QPlainTextEdit* memo);

} // namespace velmora
