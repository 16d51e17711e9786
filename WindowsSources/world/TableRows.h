// Checked field readers for the world's ';' tables. The tables skip the rest
// of a row up to its carriage return after the last field they read, so a
// row that ends too early would silently take the next row's fields: here
// that is a fatal error naming the file and the line.
#pragma once

class CExcelParse;

namespace worldtables {

// Reads an integer (or float) field that must be followed by ';' (a further
// field or a trailing separator). what names the column in the message.
int ReadInt(CExcelParse& table, const char* what);
float ReadFloat(CExcelParse& table, const char* what);
// Reads an integer field that must end its row.
int ReadLastInt(CExcelParse& table, const char* what);
// The fatal error for the table's current line.
[[noreturn]] void Fail(CExcelParse& table, const char* problem);

}  // namespace worldtables

class CGXParser;

namespace worldrecords {

// Reads the numbers of a list block whose opening brace was consumed, into
// values[0..n-1] in order (commas skipped; entries not given keep their
// contents). A further number is the parse error tooMany, any other token
// the parse error unexpected. 0 after the closing brace, -1 at the end of
// the file (which ends the list like its brace).
int ReadNumberBlock(CGXParser& parser, float* values, int n, const char* tooMany, const char* unexpected);

}  // namespace worldrecords
