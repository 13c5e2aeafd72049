// Test programs: the libraries' headers, GoogleTest and the QString printers every test file
// gets first.
#pragma once

#include "Application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/QtPrint.h"
