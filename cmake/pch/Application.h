// The libraries with windows over the database: the core's ui/ folders and the application.
#pragma once

#include "Sql.h"
#include "Widgets.h"
