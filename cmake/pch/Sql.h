// The core adds the SQL module; no widget.
#pragma once

#include "Library.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
