// The libraries' ui/ folders add the widgets they nearly all read.
#pragma once

#include "Library.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
