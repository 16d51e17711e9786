#include "foundation/NewText.h"

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "Elements/Logging.h"
#include "WindowsCompat/Stricmp.h"
#include "foundation/ExcelParse.h"
#include "foundation/Fatal.h"
#include "foundation/Lexer.h"
#include "foundation/Text.h"

HX_FILE_LOGGER(s_log);

const char* const kUnknownString = "UNKNOWN STRING WANTED\n";

CNewText TextStrings;

// ---------------------------------------------------------------------------
// CNewText

CNewText::~CNewText()
{
    DeleteAll();
}

void CNewText::DeleteData(char* text)
{
    delete[] text;
}

const char* CNewText::GetString(const char* key)
{
    const char* text = Get(key);
    return text ? text : kUnknownString;
}

int CNewText::Init(GXLanguageType language)
{
    return InitFrom(kFileName, language);
}

namespace {

// A copy of the field in which each backslash-n pair becomes CR LF; the copy
// has the field's length.
char* CopyWithLineBreaks(const char* field)
{
    size_t len = strlen(field);
    char* copy = new char[len + 1];
    for (size_t i = 0; i < len; ++i) {
        if (field[i] == '\\' && field[i + 1] == 'n') {
            copy[i] = '\r';
            copy[i + 1] = '\n';
            ++i;
        } else {
            copy[i] = field[i];
        }
    }
    copy[len] = '\0';
    return copy;
}

std::string Folded(const char* key)
{
    std::string s(key);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Collects the texts that remain in the tree after a load with duplicate
// keys (ForEach takes a plain function).
std::unordered_set<const char*>* g_kept = nullptr;
void KeepText(char* text)
{
    g_kept->insert(text);
}

} // namespace

int CNewText::InitFrom(const char* path, GXLanguageType language)
{
    DeleteAll();
    if (language < 0 || language >= GXLANGUAGE_COUNT) {
        s_log.error("language %d is not a column of %s", static_cast<int>(language), path ? path : "");
        return 0;
    }
    CExcelParse table(path);
    if (!table.IsOpen())
        return 0;

    char key[kKeySize];
    std::vector<char> text(kFieldSize);
    std::vector<char> other(kFieldSize);
    // Every text handed to the tree, to free those that a later row with the
    // same key replaces (the tree does not free a replaced value) and, on a
    // fatal error, those still queued.
    std::vector<char*> added;
    std::unordered_set<std::string> seen;
    bool duplicates = false;
    bool endMark = false;

    // The whole file is queued and inserted in balanced order on Unlock.
    Lock();
    while (!table.IsEOF()) {
        table.parse_string(key);
        const int line = table.GetLine();
        bool rowEnded = table.LastFieldEndedRow();
        if (table.LastFieldCut()) {
            s_log.error("key longer than %d characters at line %d of %s: row not loaded", kKeySize - 1, line,
                        table.GetPath());
            if (!rowEnded)
                table.skip_rows(1);
            continue;
        }
        if (Windows::stricmp(key, "#EOF") == 0) {
            endMark = true;
            break;
        }
        if (key[0] == '#' || strlen(key) < 2) {
            // Comments, empty lines and one-character keys. Only the rest of
            // this row is skipped: a row that ended already must not take the
            // next one with it.
            if (!rowEnded)
                table.skip_rows(1);
            continue;
        }
        if (strchr(key, ' ')) {
            // The queued texts are not in the tree: free them before leaving.
            DeleteAll();
            Unlock();
            for (char* t : added)
                delete[] t;
            s_log.error("%s line %d", table.GetPath(), line);
            _AssertRelease("ERROR in language file, token '%s'\n", key);
        }

        bool have = false;
        for (int column = 0; column < GXLANGUAGE_COUNT && !rowEnded; ++column) {
            if (column == language) {
                table.parse_string(text.data(), text.size());
                have = true;
            } else {
                table.parse_string(other.data(), other.size());
            }
            rowEnded = table.LastFieldEndedRow();
        }
        if (!rowEnded)
            table.skip_rows(1);
        if (!have) {
            s_log.error("row '%s' at line %d of %s has no text in column %d: not loaded", key, line,
                        table.GetPath(), static_cast<int>(language));
            continue;
        }
        if (!seen.insert(Folded(key)).second) {
            s_log.warn("key '%s' at line %d of %s is given twice", key, line, table.GetPath());
            duplicates = true;
        }
        char* copy = CopyWithLineBreaks(text.data());
        added.push_back(copy);
        Add(key, copy);
    }
    // A table without its end row was cut short: the texts of the rows it
    // lost show as their keys, so the player must be told.
    if (!endMark)
        s_log.error("%s has no row #EOF: it ends at line %d, and the texts of any rows after that are missing",
                    table.GetPath(), table.GetLine());
    Unlock();

    if (duplicates) {
        // A replaced text is not freed by the tree: free every text that did
        // not end up in it.
        std::unordered_set<const char*> kept;
        g_kept = &kept;
        ForEach(KeepText);
        g_kept = nullptr;
        for (char* t : added)
            if (!kept.count(t))
                delete[] t;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// CText

CText::~CText()
{
    FreeAll();
}

void CText::FreeAll()
{
    delete[] m_key;
    delete[] m_text;
    m_key = nullptr;
    m_text = nullptr;
    m_id = 0;
    // Free the subtrees without recursion: a table read from a sorted file
    // is one long chain.
    std::vector<CText*> pending;
    if (m_left)
        pending.push_back(m_left);
    if (m_right)
        pending.push_back(m_right);
    m_left = m_right = nullptr;
    while (!pending.empty()) {
        CText* n = pending.back();
        pending.pop_back();
        if (n->m_left)
            pending.push_back(n->m_left);
        if (n->m_right)
            pending.push_back(n->m_right);
        n->m_left = n->m_right = nullptr;
        delete n;
    }
}

void CText::Clear()
{
    FreeAll();
}

void CText::Store(const char* key, const char* text, int id)
{
    size_t keyLen = strlen(key);
    m_key = new char[keyLen + 1];
    memcpy(m_key, key, keyLen + 1);
    size_t textLen = text ? strlen(text) : 0;
    m_text = new char[textLen + 1];
    if (text)
        memcpy(m_text, text, textLen);
    m_text[textLen] = '\0';
    m_id = id;
}

const char* CText::Insert(const char* key, const char* text, int id)
{
    if (!key)
        key = "";
    CText* node = this;
    for (;;) {
        if (!node->m_key) {
            node->Store(key, text, id);
            return node->m_text;
        }
        int d = Windows::stricmp(key, node->m_key);
        if (d == 0)
            _AssertRelease(" Duplicate string in text database %s", key);
        CText*& next = d > 0 ? node->m_right : node->m_left;
        if (!next)
            next = new CText;
        node = next;
    }
}

const CText* CText::FindNode(const char* key) const
{
    if (!key)
        return nullptr;
    const CText* node = this;
    while (node && node->m_key) {
        int d = Windows::stricmp(key, node->m_key);
        if (d == 0)
            return node;
        node = d > 0 ? node->m_right : node->m_left;
    }
    return nullptr;
}

const char* CText::GetString(const char* key) const
{
    const CText* node = FindNode(key);
    return node ? node->m_text : kUnknownString;
}

int CText::GetID(const char* key) const
{
    const CText* node = FindNode(key);
    return node ? node->m_id : -1;
}

const char* CText::GetString(int id)
{
    const CText* node = this;
    while (node && node->m_key) {
        if (node->m_id == id)
            return node->m_text;
        node = node->m_id > id ? node->m_left : node->m_right;
    }
    return kUnknownString;
}

int CText::Init(const char* file)
{
    CLexer lexer(file, "r");
    for (;;) {
        if (!lexer.getTok())
            return 1;
        const int line = lexer.GetLineCount() + 1;
        char key[kKeySize];
        if (strlen(lexer.GetToken().text) >= sizeof key) {
            s_log.error("key longer than %d characters at line %d of %s", kKeySize - 1, line, lexer.GetPath());
            return 0;
        }
        ConvertFromUnicode(lexer.GetToken().text, key, sizeof key);
        if (!lexer.getTok() || lexer.GetToken().type != TOK_EQUALS)
            return 0;
        if (!lexer.getTok())
            return 0;
        if (GetID(key) != -1)
            s_log.error("%s line %d", lexer.GetPath(), line);
        Insert(key, lexer.GetToken().text, 0);
    }
}
