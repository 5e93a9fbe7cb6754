#pragma once

#include "StringTable.h"

// The presentation program's string table.
const StringTable& PresentationStrings();
