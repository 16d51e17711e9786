// CExcelParse: sequential reader (and small writer) of the game's
// ';'-separated tables.
//
// A field ends at ';' or at a carriage return; a carriage return also ends
// the row. Line feeds are dropped wherever they stand, so rows ending in
// CR LF, LF CR or CR alone read the same (a file with LF alone is one long
// row). There is no quoting: a field cannot hold ';' or CR.
//
// The user opens a table, skips header rows and label fields and pulls typed
// fields one after the other. Each field reader answers 1 when the field
// ended at a separator and 0 when the file ended first; the numeric readers
// then store nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CExcelParse {
public:
    // A field read as a number holds at most 1023 bytes.
    static constexpr int kNumberFieldSize = 1024;
    static constexpr int kPathSize = 1024;

    // Opens the table for reading ("r"), the mod folder's copy first. A
    // table found nowhere writes "Data file not found: %s\n" to the
    // standard error stream; every read then answers as at the end of the
    // file.
    explicit CExcelParse(const char* path);
    // Opens the table without the mod folder (user folder, then data
    // folder), for tables the game opens before the mod folder is known.
    struct NoModFolder {};
    CExcelParse(const char* path, NoModFolder);
    CExcelParse(const char* path, const char* mode);
    virtual ~CExcelParse();
    CExcelParse(const CExcelParse&) = delete;
    CExcelParse& operator=(const CExcelParse&) = delete;

    // Closes the current table and opens path as the constructor does.
    void ChangeStream(const char* path);
    // The same without the mod folder (user folder, then data folder), for
    // tables the game opens before the mod folder is known.
    void ChangeStreamNoMod(const char* path);

    // Back to the start of the file: 1 on success, 0 on failure.
    int Reset();
    int Flush();
    // The number of carriage returns in the file; leaves the reader at the
    // start.
    int CountRows();
    // Reads past n carriage returns (1), or to the end of the file (0).
    int skip_rows(int n);
    // Reads past n separators (';' or CR), possibly over row ends (1), or to
    // the end of the file (0).
    int skip_entries(int n);

    // The field's bytes into text (at most size - 1 of them, always
    // terminated). A longer field is cut and reported with file and line.
    int parse_string(char* text, size_t size);
    template <size_t N>
    int parse_string(char (&text)[N])
    {
        return parse_string(text, N);
    }
    int parse_int(int* value);
    int parse_short_int(short* value);
    // The field's number in one byte.
    int parse_(char* value);
    int parse_double(double* value);
    int parse_float(float* value);

    // Writers for a table opened with a write mode; 1, or 0 when the write
    // failed.
    int write_string(const char* text);
    int write_int(int value);
    int write_next(); // ';'
    int write_new();  // row end as written by the game: LF then CR

    // Beyond the reader's answers: whether a table is open; whether nothing
    // but line feeds is left to read; the line (as a text editor counts it) at which the
    // last field began; whether that field ended its row (at CR or at the
    // end of the file); whether it was cut; the name that was opened (the
    // mod form when the table was found there).
    bool IsOpen() const { return m_pStream != nullptr; }
    int IsEOF();
    int GetLine() const { return m_nFieldLine; }
    bool LastFieldEndedRow() const { return m_bRowEnded != 0; }
    bool LastFieldCut() const { return m_bCut != 0; }
    const char* GetPath() const { return m_szPath; }

private:
    void Open(const char* path, const char* mode);
    int NextByte();
    void Count(int c);
    // Reads one field into buf (cut to size - 1 bytes). 1 at a separator, 0
    // at the end of the file.
    int ReadField(char* buf, size_t size, const char* kind);
    // Reads a number field, converts its text and stores the value as T;
    // stores nothing at the end of the file.
    template <class T, class Convert>
    int ParseNumber(T* value, Convert convert);
    void Rewound();

    FILE* m_pStream = nullptr;
    char m_szMode[8] = {};
    char m_szPath[kPathSize] = {};
    int32_t m_nLine = 1;      // line of the next byte
    int32_t m_nFieldLine = 1; // line at which the last field began
    int32_t m_nPrev = 0;      // previous byte, to count CR LF and LF CR once
    int32_t m_bRowEnded = 0;
    int32_t m_bCut = 0;
};

// CExcelParseUni: the same table format read as wide characters of the
// stream (the low 8 bits of each are kept). It opens the plain path only
// (no mod folder, no message when the file is missing), stores the carriage
// return that ends a field at the end of the field's text, and parse_ gives
// the field's first byte. Nothing in the game uses it.
class CExcelParseUni {
public:
    static constexpr int kNumberFieldSize = 1024;

    explicit CExcelParseUni(const char* path);
    CExcelParseUni(const char* path, const char* mode);
    virtual ~CExcelParseUni();
    CExcelParseUni(const CExcelParseUni&) = delete;
    CExcelParseUni& operator=(const CExcelParseUni&) = delete;

    bool IsOpen() const { return m_pStream != nullptr; }
    int Reset();
    int Flush();
    int CountRows();
    int skip_rows(int n);
    int skip_entries(int n);

    int parse_string(char* text, size_t size);
    template <size_t N>
    int parse_string(char (&text)[N])
    {
        return parse_string(text, N);
    }
    int parse_int(int* value);
    int parse_short_int(short* value);
    int parse_float(float* value);
    int parse_double(double* value);
    int parse_(char* value);

private:
    int ReadField(char* buf, size_t size);
    template <class T, class Convert>
    int ParseNumber(T* value, Convert convert);
    // Reads past n carriage returns, or past n separators (';' or CR) when
    // fields count too.
    int Skip(int n, bool fields);

    FILE* m_pStream = nullptr;
};
