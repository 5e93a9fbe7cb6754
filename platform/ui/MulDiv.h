#pragma once

// Integer scaling as the drawing code of every window uses it: number * numerator / denominator
// computed in 64 bits and rounded to the nearest integer, halves away from zero.
// A zero denominator or a result outside 32 bits gives -1.
int MulDiv(int number, int numerator, int denominator);

// A fixed pixel size of the 80-dpi screen scaled to a device with the given vertical resolution,
// MulDiv(pixels, logPixelsY, 80).
int ScaleToDevice(int pixels, int logPixelsY);

// A font height scaled to a printer: MulDiv(height, logPixelsY, 100).
int ScaleFontHeightToPrinter(int height, int logPixelsY);
