// The player's texts live in fixed buffers (a confirmation 1024 bytes, the
// help texts 8192): formats from the text table are filled through the
// typed formatter, and a text that does not fit keeps only its whole lines,
// so a box never shows half a line.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "foundation/TextFormat.h"

namespace boundedtext {

// Copies the text into out (size bytes, always terminated). When it does
// not fit, the copy ends after the last line end that fits; a first line
// longer than the buffer is cut at the buffer's end instead, so that some
// text always shows.
void CopyLines(char* out, size_t size, const char* text);
inline void CopyLines(char* out, size_t size, const std::string& text) { CopyLines(out, size, text.c_str()); }

// The localised format of the key filled with the arguments (the key itself
// when the format does not fit them), whole.
std::string Format(const char* key, std::initializer_list<TextArg> args = {});

// A format text already at hand (a button's rollover): used with the
// arguments when its conversions fit them, else as plain text when it has
// none, else the name is shown.
std::string FormatText(const char* name, const char* format, std::initializer_list<TextArg> args);

}  // namespace boundedtext
