#pragma once

class QTextBlock;

// What a block of the laid-out manual is to a reader.

// A paragraph that holds a picture and nothing else.
bool IsPictureBlock(const QTextBlock& block);
// A note: the manual's stylesheet gives its notes this block state (-qt-user-state); a note right
// below a picture is the picture's caption.
inline constexpr int NoteBlockState = 1;
bool IsNoteBlock(const QTextBlock& block);
bool IsHeadingBlock(const QTextBlock& block);
// Text or a picture; not an empty block such as the one the layout keeps after a table.
bool IsShownBlock(const QTextBlock& block);
