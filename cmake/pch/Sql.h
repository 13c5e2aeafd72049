// The libraries above the platform add the SQL module.
#pragma once

#include "Library.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
