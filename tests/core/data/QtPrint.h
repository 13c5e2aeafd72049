#pragma once

// Moved: every test program force-includes support/QtPrint.h; kept for files not yet updated.
#include "support/QtPrint.h"
