#pragma once

// The prompter moved to the widget-free feedback folder; this name serves the dialogs.
#include "core/feedback/Prompter.h"
