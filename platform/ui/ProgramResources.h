#pragma once

#include "StringTable.h"

#include <QPixmap>
#include <QString>

// A picture of a program's resources, drawn from its SVG file at its own size; an empty pixmap
// when the file is missing or not a picture.
QPixmap RenderSvgPicture(const QString& path);

// A program's string table from its resource file; throws std::runtime_error when it is missing.
StringTable LoadStringTableResource(const QString& path);
