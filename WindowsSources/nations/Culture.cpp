/*
 * Maps culture numbers to script tags and display names, and keeps a list of cultures for each
 * object. A number is an index into one tag table; text keys are derived from the tags, and names
 * are looked up through those keys. ParseFields fills the list from script by way of Which, and
 * GetScript writes it back as tags. Number 0, "none", doubles as the fallback for unknown tags,
 * out-of-range numbers and an empty list.
 */
#include "nations/Culture.h"

#include <cctype>
#include <cstring>
#include <string>

#include "foundation/Keywords.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"

namespace {

// Position is the culture number, so reordering or inserting entries renumbers cultures. The
// lookups dereference every slot up to kCount, so the table must fill it completely: a short list
// would leave null pointers at the end.
const char* const kCultureTags[CGXCulture::kCount] = {
    "none", "italian", "german", "arabic", "iberian", "gaelic", "basque", "french", "russian", "anglosaxon",
    "berber", "scandinavian", "ugric", "slavonic", "greek", "zapotek", "mayan", "aztek", "romanian", "magyar",
    "albanian", "japanese", "iroquis", "indian", "sikh", "andean", "czech", "dutch", "georgian", "slovak",
    "maltese", "canary", "hawaiian", "madagasque", "tuareg", "senegambian", "dyola", "malay", "filippine",
    "javan", "melanese", "aborigin", "polynese", "nubian", "somali", "bantu", "huron", "cherokee", "creek",
    "navajo", "dakota", "shawnee", "delaware", "armenian", "baluchi", "turkish", "persian", "kurdish",
    "mongol", "afghani", "uzbehk", "khazak", "lithuanian", "polish", "swahili", "thai", "vietnamese",
    "burmanese", "khmer", "indonesian", "korean", "tibetan", "chihan", "manchu", "swiss", "cantonese",
    "ethiopian", "laotian", "cambodian", "kongolese", "shona", "mali", "yorumba", "aka", "ashanti",
    "ruthenian", "aleutian", "mesoamerican", "mississippian", "abenaki", "naskapi", "inuit", "cree",
    "caribbean", "guajiro", "patagonian", "amazonian", "teremembe", "tupinamba", "mataco", "baltic",
    "ukrainian", "syrian", "altai", "hindi", "dravidian", "gujarati", "bengali", "marathi",
};

// The text keys, built once from the tags.
struct Keys {
    std::string key[CGXCulture::kCount];
    Keys()
    {
        for (int i = 0; i < CGXCulture::kCount; ++i) {
            // For example, "italian" becomes "CULTURE_ITALIAN".
            std::string k = "CULTURE_";
            for (const char* c = kCultureTags[i]; *c; ++c)
                k += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
            key[i] = k;
        }
        // The one key that does not follow its tag. It must come after the loop, which would
        // otherwise overwrite it. Which reads only the tag table, so calling it here does not
        // re-enter keys() during construction. If the tag were renamed in the table alone, Which
        // would return 0 and the key of "none" would be replaced.
        key[CGXCulture::Which("chihan")] = "CULTURE_HAN";
    }
};

const Keys& keys()
{
    // Built on first use and never changed afterwards, so the c_str() pointers that GetKey hands
    // out stay valid between calls.
    static const Keys k;
    return k;
}

bool EqualNoCase(const char* a, const char* b)
{
    // Characters equal without regard to case are equal with bit 5 set: a
    // cheap first test (event files ask for cultures by the ten thousand).
    if ((static_cast<unsigned char>(*a) | 0x20u) != (static_cast<unsigned char>(*b) | 0x20u))
        return false;
    // Starts again at the first character because the bit test also lets through unequal pairs
    // such as '@' and '`'.
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // True only if both strings ended together: "aka" against "akan" stops at the terminator and
    // 'n', and fails.
    return *a == *b;
}

}  // namespace

GXCultureType CGXCulture::Which(const char* tag)
{
    if (!tag)
        return 0;
    // Event files try every operand word as a culture: the first letter
    // rules most names out cheaply (letters equal without regard to case
    // are also equal with bit 5 set, so the test never rules a match out).
    const unsigned first = static_cast<unsigned char>(tag[0]) | 0x20u;
    for (int i = 0; i < kCount; ++i)
        if ((static_cast<unsigned char>(kCultureTags[i][0]) | 0x20u) == first && EqualNoCase(tag, kCultureTags[i]))
            return i;
    // A caller cannot tell an unknown word from an explicit "none", since both give 0.
    return 0;
}

const char* CGXCulture::GetTag(GXCultureType culture)
{
    return (culture >= 0 && culture < kCount) ? kCultureTags[culture] : kCultureTags[0];
}

const char* CGXCulture::GetKey(GXCultureType culture)
{
    return keys().key[(culture >= 0 && culture < kCount) ? culture : 0].c_str();
}

const char* CGXCulture::GetName(GXCultureType culture) { return TextStrings.GetString(GetKey(culture)); }

GXCultureType CGXCulture::GetPrimary() const
{
    // The first list entry counts as the primary culture, so list order matters.
    auto it = m_Cultures.Begin();
    return it.IsEnd() ? 0 : *it;
}

bool CGXCulture::IsAccepted(GXCultureType culture) const { return m_Cultures.Contains(culture); }

const char* CGXCulture::GetCultures() const
{
    // One buffer shared by all objects: the returned pointer is good only until the next call, so
    // copy the text to keep it.
    static std::string text;
    text.clear();
    for (auto it = m_Cultures.Begin(); !it.IsEnd(); it = it.Next()) {
        if (!text.empty())
            text += ", ";
        text += GetName(*it);
    }
    if (text.empty())
        text = GetName(0);
    return text.c_str();
}

void CGXCulture::Add(GXCultureType culture)
{
    // Adding a culture already held changes nothing, and it keeps its place in the order.
    if (!IsAccepted(culture))
        m_Cultures.Append(culture);
}

void CGXCulture::Remove(GXCultureType culture)
{
    auto it = m_Cultures.Find(culture);
    if (!it.IsEnd())
        m_Cultures.Remove(it);
}

CLScript* CGXCulture::GetScript() const
{
    // Each call allocates a new list with one TYPE entry per culture, the same left-hand side that
    // ParseFields accepts. With no cultures the list is empty, not null.
    auto* list = new CLSList;
    for (auto it = m_Cultures.Begin(); !it.IsEnd(); it = it.Next())
        list->Append(new CLSymbol(TOK_TYPE, new CLString(GetTag(*it))));
    return list;
}

int CGXCulture::ParseFields(CGXParser& parser)
{
    for (;;) {
        // A result of 0 ends the record normally, while -1 means the input ran out first.
        const int r = parser.NextBlockStatement();
        if (r == 0)
            return 0;
        if (r == -1)
            parser.ParseError("culture : end of file inside the record");
        if (parser.GetLhs().type != TOK_TYPE)
            parser.ParseError("unknown lhs in culture");
        // Entries join whatever the list already holds, as nothing is cleared first. An
        // unrecognised word is stored as culture 0.
        m_Cultures.Append(Which(parser.GetRhs().text));
    }
}
