#pragma once

// Shows the string's message with its "%c" filled in with the letter of gas filter 0-4 (A-E).
void ShowFilterMessage(int stringId, int filter);
