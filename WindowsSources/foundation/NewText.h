// The localisation table and the small key/text table.
//
// CNewText (the global TextStrings) holds the texts of one language column of
// "Config/text.csv"; every text the game shows is looked up there by key, and
// a missing key yields the visible text "UNKNOWN STRING WANTED\n".
//
// CText is a binary search tree of key, text and number ordered by the
// case-insensitive key; the lexer's keyword table is one.
#pragma once

#include <cstdint>

#include "foundation/Ternary.h"

// The text columns of "Config/text.csv", one per language.
enum GXLanguageType : int32_t {
    GXLANGUAGE_0 = 0, // English; start-up loads this column
    GXLANGUAGE_1,
    GXLANGUAGE_2,
    GXLANGUAGE_3,
    GXLANGUAGE_4,
    GXLANGUAGE_5,
    GXLANGUAGE_6,
    GXLANGUAGE_7,
    GXLANGUAGE_8,
    GXLANGUAGE_9,
    GXLANGUAGE_COUNT
};

// The answer for a key that no table holds.
extern const char* const kUnknownString; // "UNKNOWN STRING WANTED\n"

class CNewText : public CTernary<char*> {
public:
    static constexpr const char* kFileName = "Config/text.csv";
    // A key holds at most 255 characters, a text field at most 8191.
    static constexpr int kKeySize = 256;
    static constexpr int kFieldSize = 8192;

    CNewText() = default;
    ~CNewText() override;

    // Loads the column `language` of "Config/text.csv": 1 on success, 0 when
    // the file could not be opened or the language is not 0 to 9 (the table
    // is then empty).
    int Init(GXLanguageType language);
    // The same from another table file (an absolute path, or one relative to
    // the data folder).
    int InitFrom(const char* path, GXLanguageType language);

    // The text for key (case-insensitive), or "UNKNOWN STRING WANTED\n". The
    // text belongs to the table and stays valid until the next Init.
    const char* GetString(const char* key);

    // Texts are character arrays.
    void DeleteData(char* text) override;
};

extern CNewText TextStrings;

class CText final {
public:
    static constexpr int kKeySize = 256;

    CText() = default;
    ~CText(); // frees the whole tree below this node
    CText(const CText&) = delete;
    CText& operator=(const CText&) = delete;

    // Stores an entry and answers the table's copy of text. A key that is
    // already present is the fatal error " Duplicate string in text
    // database %s".
    const char* Insert(const char* key, const char* text, int id);
    // The text of the entry whose key equals key ignoring case, or
    // "UNKNOWN STRING WANTED\n".
    const char* GetString(const char* key) const;
    // The id of that entry, or -1.
    int GetID(const char* key) const;
    // Descends by id instead of by key; finds an entry only where the ids
    // grow in the same order as the keys.
    virtual const char* GetString(int id);

    // Reads a script file of statements key = value and inserts each with
    // id 0. 1 at the end of the file; 0 when a statement is malformed.
    int Init(const char* file);

    // Empties the table (every node below this one is freed).
    void Clear();
    bool IsEmpty() const { return m_key == nullptr; }

private:
    const CText* FindNode(const char* key) const;
    void FreeAll();
    void Store(const char* key, const char* text, int id);

    char* m_key = nullptr;
    char* m_text = nullptr;
    CText* m_left = nullptr;
    CText* m_right = nullptr;
    int32_t m_id = 0;
};
