#pragma once

#include <QString>
#include <memory>

class QTextDocument;

// The manual read from its HTML file, set in the manual's font, with its pictures loaded from the
// file's folder into the document. Empty, with the reason in error, when the file or one of its
// pictures cannot be read (a missing picture would spoil the layout of the whole manual).
std::unique_ptr<QTextDocument> LoadManual(const QString& htmlFile, QString& error);
