/*
 * Reads tables whose fields end at ';' or a carriage return, strictly forward and one character at
 * a time, and writes the same separators back. The numeric readers of both classes collect a
 * field's text with ReadField and convert it in ParseNumber; CExcelParse checks the text with
 * CheckFits in between. The current column is known only as the stream's offset, so a caller has
 * to skip and parse in the table's column order. CExcelParse keeps a line counter beside the
 * stream for its messages, and code that moves the stream back to the start must call Rewound so
 * that both agree. CExcelParseUni applies the scheme to wide characters without line counts or
 * range checks.
 */
#include "foundation/ExcelParse.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cerrno>
#include <cmath>
#include <limits>
#include <type_traits>

#include "Elements/Logging.h"
#include "Elements/Paths.h"
#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/History.h"

HX_FILE_LOGGER(s_log);

namespace {

// A number field's value as the table readers take it (the typed readers
// narrow it to their own type).
int IntOf(const char* field) { return static_cast<int>(strtol(field, nullptr, 10)); }
// A field without a leading number, an empty one included, converts to 0 here and in IntOf, so a
// blank column is no failure. Text behind the number is ignored: "12abc" gives 12.
double DoubleOf(const char* field) { return strtod(field, nullptr); }

// A whole number that does not fit the reader's type would wrap (4294967295
// would become -1, a table's end marker): refused, naming the file and line.
template <class T>
void CheckFits(const char* field, const char* path, int line)
{
    if constexpr (std::is_integral_v<T>) {
        // strtoll sets errno on overflow but does not clear it, so an ERANGE left by an earlier
        // call would refuse a good number.
        errno = 0;
        const long long v = strtoll(field, nullptr, 10);
        // The field is read as a 32-bit number, which the narrower readers
        // then narrow to their own type as they always have.
        const long long low = std::numeric_limits<int32_t>::min();
        const long long high = std::numeric_limits<int32_t>::max();
        // 2147483648 is one above high and is refused for every whole-number reader. 70000 passes
        // even for parse_short_int, whose cast then stores 4464.
        if (errno == ERANGE || v < low || v > high)
            _AssertRelease("The number %.40s does not fit (%lld to %lld) at line %d of %s", field, low, high, line,
                           path ? path : "");
        // "1e999" would read as 1: a number in exponent form is no whole
        // number. (Other text after the digits is read past, as always.)
        const char* c = field;
        // strtoll skips blanks and a sign by itself; this scan repeats that by hand to find the
        // place where the digits stop.
        while (*c == ' ' || *c == '\t')
            ++c;
        if (*c == '-' || *c == '+')
            ++c;
        const char* digits = c;
        while (*c >= '0' && *c <= '9')
            ++c;
        // The fraction is stepped over so that "1.5e3" is caught as well. A plain "1.5" passes and
        // reads as 1.
        if (*c == '.')
            for (++c; *c >= '0' && *c <= '9';)
                ++c;
        // "e5" leaves c at digits and counts as text. "12east" passes too and reads as 12, because
        // no digit follows its e.
        if (c != digits && (*c == 'e' || *c == 'E')) {
            const char* e = c + 1;
            if (*e == '-' || *e == '+')
                ++e;
            if (*e >= '0' && *e <= '9')
                _AssertRelease("%s line %d: the number %.40s is no whole number", path ? path : "", line, field);
        }
    } else {
        // Beyond the reader's range a number is infinite, and nan is none.
        const double v = strtod(field, nullptr);
        // The test is a negated <= because comparisons with nan are false, so nan is refused
        // together with infinity. 1e39 is refused for a float but accepted for a double.
        if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max())))
            _AssertRelease("%s line %d: the number %.40s is out of range", path ? path : "", line, field);
    }
}

} // namespace

CExcelParse::CExcelParse(const char* path)
{
    SetDataPath();
    Open(path, "r");
}

CExcelParse::CExcelParse(const char* path, NoModFolder) { ChangeStreamNoMod(path); }

CExcelParse::CExcelParse(const char* path, const char* mode)
{
    SetDataPath();
    Open(path, mode);
}

CExcelParse::~CExcelParse()
{
    if (m_pStream)
        fclose(m_pStream);
}

// Overwrites m_pStream without closing it, so a caller holding an open stream must close it first,
// as ChangeStream does. The mode is kept in m_szMode for a later ChangeStream.
void CExcelParse::Open(const char* path, const char* mode)
{
    snprintf(m_szMode, sizeof m_szMode, "%s", mode ? mode : "r");
    m_pStream = OpenGameFile(path, m_szMode, m_szPath, sizeof m_szPath);
    if (!m_pStream) {
        // On failure the requested name is kept, so GetPath and later messages still have one to
        // show.
        snprintf(m_szPath, sizeof m_szPath, "%s", path ? path : "");
        fprintf(stderr, "Data file not found: %s\n", path ? path : "");
    }
    Rewound();
}

void CExcelParse::ChangeStream(const char* path)
{
    SetDataPath();
    if (m_pStream) {
        fclose(m_pStream);
        m_pStream = nullptr;
    }
    // Open prints its mode argument into m_szMode. Passing m_szMode itself would make source and
    // target of that snprintf overlap, which is undefined, hence the local copy.
    char mode[sizeof m_szMode];
    snprintf(mode, sizeof mode, "%s", m_szMode[0] ? m_szMode : "r");
    Open(path, mode);
}

void CExcelParse::ChangeStreamNoMod(const char* path)
{
    SetDataPath();
    if (m_pStream) {
        fclose(m_pStream);
        m_pStream = nullptr;
    }
    // The mode becomes "r" even for an object first opened for writing, and a later ChangeStream
    // takes it over.
    snprintf(m_szMode, sizeof m_szMode, "%s", "r");
    GameFileLocation loc;
    if (path && LocateGameFileNoMod(path, loc))
        m_pStream = fopen(loc.fullPath.c_str(), "r");
    // Keeps the name as the caller gave it, not the full path that was opened.
    snprintf(m_szPath, sizeof m_szPath, "%s", path ? path : "");
    if (!m_pStream)
        fprintf(stderr, "Data file not found: %s\n", path ? path : "");
    Rewound();
}

void CExcelParse::Rewound()
{
    // Has to run whenever the stream is put at offset 0. A leftover m_nPrev could make a line
    // break at the start of the file look like the second half of a pair.
    m_nLine = 1;
    m_nFieldLine = 1;
    m_nPrev = 0;
    m_bRowEnded = 0;
    m_bCut = 0;
}

int CExcelParse::NextByte()
{
    // Needs an open stream, and takes no lock on it, so two threads must not share a reader. EOF
    // also passes through Count, where it is treated like an ordinary byte and adds no line.
    int c = getc_unlocked(m_pStream);
    Count(c);
    return c;
}

void CExcelParse::Count(int c)
{
    // Count lines as an editor shows them: CR, LF, CR LF and LF CR each end
    // one line.
    if (c == '\r' || c == '\n') {
        const int other = c == '\r' ? '\n' : '\r';
        // Clearing m_nPrev after a pair keeps the next break separate: in CR LF CR LF the first CR
        // counts, its LF clears, and the second CR counts again, giving two lines. LF LF also
        // gives two.
        if (m_nPrev == other) {
            m_nPrev = 0; // second half of a pair
        } else {
            ++m_nLine;
            m_nPrev = c;
        }
        return;
    }
    m_nPrev = c;
}

int CExcelParse::Reset()
{
    // The counters go back only after the seek succeeded, so they still match the stream when it
    // fails. A successful fseek also clears the end-of-file state, so a finished table can be read
    // again.
    if (!m_pStream || fseek(m_pStream, 0, SEEK_SET) != 0)
        return 0;
    Rewound();
    return 1;
}

int CExcelParse::Flush()
{
    if (m_pStream)
        fflush(m_pStream);
    return 1;
}

int CExcelParse::CountRows()
{
    if (!m_pStream)
        return 0;
    fseek(m_pStream, 0, SEEK_SET);
    int rows = 0;
    // Counts without NextByte, since Rewound discards the line count anyway. A last row without a
    // carriage return is not counted: "a;b\rc;d" gives 1.
    for (int c; (c = getc_unlocked(m_pStream)) != EOF;)
        if (c == '\r')
            ++rows;
    fseek(m_pStream, 0, SEEK_SET);
    Rewound();
    return rows;
}

int CExcelParse::skip_rows(int n)
{
    if (n < 1)
        return 1;
    if (!m_pStream)
        return 0;
    // The rest of a row already begun counts as the first one. After two fields of a five-field
    // row, skip_rows(1) stops at the next row; after the row's last field it drops the whole next
    // row.
    while (n > 0) {
        int c = NextByte();
        if (c == EOF)
            return 0;
        if (c == '\r')
            --n;
    }
    m_bRowEnded = 1;
    return 1;
}

int CExcelParse::skip_entries(int n)
{
    if (n < 1)
        return 1;
    if (!m_pStream)
        return 0;
    m_nFieldLine = m_nLine; // skipped fields count as read for GetLine
    while (n > 0) {
        int c = NextByte();
        if (c == EOF)
            return 0;
        if (c == ';' || c == '\r') {
            // Set at each separator, so it ends up describing the last field skipped: two entries
            // over "a;b\r" leave it at 1.
            m_bRowEnded = c == '\r';
            --n;
        }
    }
    return 1;
}

int CExcelParse::IsEOF()
{
    if (!m_pStream)
        return 1;
    // Line feeds are dropped by every read, so the one left behind the last
    // row of a CR LF table does not count as something to read.
    for (;;) {
        int c = getc_unlocked(m_pStream);
        if (c == EOF)
            return 1;
        if (c != '\n') {
            // Put back uncounted, because NextByte counts the byte when it is really read. ungetc
            // guarantees room for one byte, and no more is needed.
            ungetc(c, m_pStream);
            return 0;
        }
        Count(c);
    }
}

int CExcelParse::ReadField(char* buf, size_t size, const char* kind)
{
    size_t n = 0;
    m_bCut = 0;
    // The LF of a CR LF may still be unread here, but Count moved m_nLine on at the CR, so a row's
    // first field gets its own line number.
    m_nFieldLine = m_nLine;
    int result = 0;
    if (m_pStream) {
        for (;;) {
            int c = NextByte();
            // Text before the end of the file stays in buf although the answer is 0. parse_string
            // thus delivers an unterminated last field, while ParseNumber drops it.
            if (c == EOF) {
                m_bRowEnded = 1;
                break;
            }
            if (c == ';' || c == '\r') {
                m_bRowEnded = c == '\r';
                result = 1;
                break;
            }
            if (c == '\n')
                continue;
            // Reading goes on when buf is full, so a cut field still leaves the stream at the next
            // column. With size 4, "abcdef;" stores "abc", sets m_bCut and answers 1.
            if (n + 1 < size)
                buf[n++] = static_cast<char>(c);
            else
                m_bCut = 1;
        }
    } else {
        m_bRowEnded = 1;
    }
    if (size > 0)
        buf[n] = '\0';
    if (m_bCut)
        s_log.error("%s field longer than %d bytes cut at line %d of %s", kind, static_cast<int>(size) - 1,
                    m_nFieldLine, m_szPath);
    return result;
}

int CExcelParse::parse_string(char* text, size_t size)
{
    if (!text || size == 0) {
        // One byte holds just the terminator, so the field is read past and dropped. If it has any
        // text it counts as cut and is logged, which skip_entries does not do.
        char scratch[1];
        return ReadField(scratch, 1, "Text");
    }
    return ReadField(text, size, "Text");
}

// CheckFits comes before the store and throws on a bad number, so *value keeps its old content
// then, as it does at the end of the file.
template <class T, class Convert>
int CExcelParse::ParseNumber(T* value, Convert convert)
{
    char field[kNumberFieldSize];
    if (!ReadField(field, sizeof field, "Number"))
        return 0;
    CheckFits<T>(field, m_szPath, m_nFieldLine);
    *value = static_cast<T>(convert(field));
    return 1;
}

int CExcelParse::parse_int(int* value) { return ParseNumber(value, IntOf); }

int CExcelParse::parse_short_int(short* value) { return ParseNumber(value, IntOf); }

// Stores the number and not the character: "65" gives 65, where CExcelParseUni::parse_ would give
// '6'.
int CExcelParse::parse_(char* value) { return ParseNumber(value, IntOf); }

int CExcelParse::parse_double(double* value) { return ParseNumber(value, DoubleOf); }

int CExcelParse::parse_float(float* value) { return ParseNumber(value, DoubleOf); }

namespace {

// A failed write is passed to the debug trace only.
int Written(bool ok)
{
    if (ok)
        return 1;
    mydebug(" Excel file write failed! ");
    return 0;
}

} // namespace

int CExcelParse::write_string(const char* text)
{
    // Adds no separator, so write_next or write_new must follow. A ';' inside text splits it into
    // two fields when read back.
    return Written(m_pStream && text && fputs(text, m_pStream) >= 0);
}

int CExcelParse::write_int(int value)
{
    return Written(m_pStream && fprintf(m_pStream, "%d", value) > 0);
}

int CExcelParse::write_next()
{
    return Written(m_pStream && fputc(';', m_pStream) != EOF);
}

int CExcelParse::write_new()
{
    // On reading, the line feed falls into the row's last field, where ReadField drops it, and the
    // carriage return then ends the row.
    return Written(m_pStream && fputs("\n\r", m_pStream) >= 0);
}

// ---------------------------------------------------------------------------
// CExcelParseUni

CExcelParseUni::CExcelParseUni(const char* path) : CExcelParseUni(path, "r") {}

CExcelParseUni::CExcelParseUni(const char* path, const char* mode)
{
    // Modes with w, a or + go to plain fopen. A null path or mode leaves the stream null, which
    // the other methods check for.
    const bool reading = mode && !std::strpbrk(mode, "wa+");
    m_pStream = !path || !mode ? nullptr : reading ? Hollin::openRegularFile(path, mode) : fopen(path, mode);
}

CExcelParseUni::~CExcelParseUni()
{
    if (m_pStream)
        fclose(m_pStream);
}

int CExcelParseUni::Reset()
{
    return m_pStream && fseek(m_pStream, 0, SEEK_SET) == 0 ? 1 : 0;
}

int CExcelParseUni::Flush()
{
    if (m_pStream)
        fflush(m_pStream);
    return 1;
}

int CExcelParseUni::CountRows()
{
    if (!m_pStream)
        return 0;
    fseek(m_pStream, 0, SEEK_SET);
    int rows = 0;
    // Only the low 8 bits decide, as in Skip and ReadField, so the three agree on where rows end:
    // U+010D ends a row just like U+000D.
    for (wint_t c; (c = fgetwc(m_pStream)) != WEOF;)
        if ((c & 0xFF) == '\r')
            ++rows;
    fseek(m_pStream, 0, SEEK_SET);
    return rows;
}

int CExcelParseUni::Skip(int n, bool fields)
{
    if (n < 1)
        return 1;
    if (!m_pStream)
        return 0;
    while (n > 0) {
        wint_t c = fgetwc(m_pStream);
        if (c == WEOF)
            return 0;
        if ((c & 0xFF) == '\r' || (fields && (c & 0xFF) == ';'))
            --n;
    }
    return 1;
}

int CExcelParseUni::skip_rows(int n) { return Skip(n, false); }

int CExcelParseUni::skip_entries(int n) { return Skip(n, true); }

int CExcelParseUni::ReadField(char* buf, size_t size)
{
    size_t n = 0;
    int result = 0;
    // The condition only guards against a null stream, which gives an empty text and the answer 0;
    // the loop itself ends by break.
    while (m_pStream) {
        wint_t w = fgetwc(m_pStream);
        if (w == WEOF)
            break;
        const char c = static_cast<char>(w & 0xFF);
        if (c == ';') {
            result = 1;
            break;
        }
        if (c == '\n')
            continue;
        if (n + 1 < size)
            buf[n++] = c; // a carriage return is stored, then ends the field
        if (c == '\r') {
            result = 1;
            break;
        }
    }
    if (size > 0)
        buf[n] = '\0';
    return result;
}

int CExcelParseUni::parse_string(char* text, size_t size)
{
    char scratch[1];
    return text && size ? ReadField(text, size) : ReadField(scratch, 1);
}

// strtol and strtod stop at the carriage return that ReadField may leave behind the digits, so it
// does no harm here.
template <class T, class Convert>
int CExcelParseUni::ParseNumber(T* value, Convert convert)
{
    char field[kNumberFieldSize];
    if (!ReadField(field, sizeof field))
        return 0;
    *value = static_cast<T>(convert(field));
    return 1;
}

int CExcelParseUni::parse_int(int* value) { return ParseNumber(value, IntOf); }

int CExcelParseUni::parse_short_int(short* value) { return ParseNumber(value, IntOf); }

int CExcelParseUni::parse_double(double* value) { return ParseNumber(value, DoubleOf); }

int CExcelParseUni::parse_float(float* value) { return ParseNumber(value, DoubleOf); }

int CExcelParseUni::parse_(char* value)
{
    char field[kNumberFieldSize];
    if (!ReadField(field, sizeof field))
        return 0;
    *value = field[0];
    return 1;
}
