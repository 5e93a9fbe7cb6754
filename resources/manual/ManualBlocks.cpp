/*
 * Classifies blocks of the laid-out manual as pictures, notes, headings or blocks that take up
 * space.
 */
#include "ManualBlocks.h"

#include <QTextBlock>
#include <QTextLayout>

bool IsPictureBlock(const QTextBlock& block) {
    bool picture = false;
    // An image fragment sets the flag and the first non-blank text returns false, so a block
    // holding only blanks gives false.
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        if (fragment.fragment().charFormat().isImageFormat()) {
            picture = true;
        } else if (!fragment.fragment().text().trimmed().isEmpty()) {
            return false;
        }
    }
    return picture;
}

bool IsNoteBlock(const QTextBlock& block) {
    return block.userState() == NoteBlockState;
}

bool IsHeadingBlock(const QTextBlock& block) {
    return block.blockFormat().headingLevel() > 0;
}

bool IsShownBlock(const QTextBlock& block) {
    // A length of 1 is only the block separator, so the block is empty.
    return block.length() > 1 && block.layout()->lineCount() > 0;
}
