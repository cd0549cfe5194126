// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/automation/excel.h"

// The spreadsheet servers of the desktop program: engine instances whose Visible = true hands
// the workbook to a spreadsheet window of its own process (qelvo-sheet), which stays with the
// clerk after this program ends. Handing a large workbook over takes a few seconds, under a
// wait cursor. The main window's output button runs on these unless it is given others.
ss::ServerFactory desktopServers();
