#pragma once

#include <string>
#include <string_view>

// Backup files and text exports are single-byte Windows-1252 text; everything in memory is UTF-8.
// The conversion happens only where a line enters or leaves a file.

// UTF-8 to Windows-1252. A character the code page lacks, and a byte that is not
// valid UTF-8, becomes '?'.
std::string ToCp1252(std::string_view utf8);

// Windows-1252 to UTF-8. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same number, so they
// survive a round trip.
std::string FromCp1252(std::string_view bytes);
