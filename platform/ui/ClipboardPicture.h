#pragma once

#include <QSize>
#include <QString>
#include <functional>

class DeviceContext;

// Puts a picture on the clipboard in two forms: a scalable picture (SVG, "image/svg+xml") with the
// description, and a bitmap of the size on a white background. The drawing function draws both.
void CopyPictureToClipboard(QSize size, int logPixelsY, const QString& description,
                            const std::function<void(DeviceContext&)>& draw);
