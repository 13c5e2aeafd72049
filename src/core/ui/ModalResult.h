#pragma once

// The modal results moved to the widget-free feedback folder; this name serves the dialogs.
#include "core/feedback/ModalResult.h"
