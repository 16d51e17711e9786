#include "nations/AIFlags.h"

#include <cstring>
#include <string>
#include <vector>

#include "WindowsCompat/Stricmp.h"
#include "foundation/Keywords.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"

namespace {

void CopyName(char (&to)[CAIFlag::kNameSize], const char* from)
{
    // Longer names keep their first 255 characters.
    std::strncpy(to, from ? from : "", CAIFlag::kNameSize - 1);
    to[CAIFlag::kNameSize - 1] = '\0';
}

// A name is written back as one bare word: one the lexer would split or end
// early (white space, a brace, a quote...) would come back as other
// statements, so such a name, which only a damaged or quoted text gives, is
// no flag's name.
bool IsPlainWord(const char* name)
{
    if (!name || !*name)
        return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
        switch (*p) {
        case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
        case '=': case '{': case '}': case '(': case ')': case ',':
        case ';': case '#': case '!': case '"': case 0xA4:
            return false;
        default:
            break;
        }
    return true;
}

CAIFlag* MakeFlag(const char* name, int32_t value)
{
    auto* f = new CAIFlag;
    CopyName(f->name, name);
    f->value = value;
    return f;
}

}  // namespace

CAIFlags::~CAIFlags() { DeleteAll(); }

CAIFlag* CAIFlags::NewFlag(const char* name, bool value)
{
    if (!IsPlainWord(name))
        return nullptr;
    char cut[CAIFlag::kNameSize];
    CopyName(cut, name);
    if (CAIFlag* f = Get(cut)) {
        f->value = value ? 1 : 0;
        return f;
    }
    CAIFlag* f = MakeFlag(cut, value ? 1 : 0);
    Add(f->name, f);
    return f;
}

void CAIFlags::SetFlag(const char* name) { NewFlag(name, true); }

void CAIFlags::ClearFlag(const char* name) { NewFlag(name, false); }

int CAIFlags::IsFlagSet(const char* name)
{
    if (!name || !*name)
        return 0;
    char cut[CAIFlag::kNameSize];
    CopyName(cut, name);
    if (CAIFlag* f = Get(cut))
        return f->value;
    NewFlag(cut, false);
    return 0;
}

int CAIFlags::ParseFields(CGXParser& parser)
{
    // The block's statements, one per name (case folded), the later value
    // of a name replacing the earlier one.
    struct Statement {
        std::string name;
        int32_t value;
    };
    std::vector<Statement> statements;
    for (;;) {
        const int r = parser.ParseSimpleStatement();
        if (r == 0) {
            parser.ConsumeClosingBrace();
            break;
        }
        if (r == -1)
            break;
        if (r != 1)
            continue;  // not name = value: skipped
        char name[CAIFlag::kNameSize];
        CopyName(name, parser.GetLhs().text);
        if (!IsPlainWord(name))
            continue;
        const int32_t value = parser.GetRhs().type == TOK_YES ? 1 : 0;
        bool found = false;
        for (Statement& s : statements)
            if (Windows::stricmp(s.name.c_str(), name) == 0) {
                s.value = value;
                found = true;
                break;
            }
        if (!found)
            statements.push_back({name, value});
    }
    // New names go in as one balanced load; names already here change value.
    Lock();
    for (const Statement& s : statements) {
        if (CAIFlag* f = Get(s.name.c_str())) {
            f->value = s.value;
            continue;
        }
        CAIFlag* f = MakeFlag(s.name.c_str(), s.value);
        Add(f->name, f);
    }
    Unlock();
    return 0;
}

void CAIFlags::AddForWrite(CLSList& list, const Node* node) const
{
    while (node) {
        AddForWrite(list, node->lower);
        if (node->value)
            list.Append(new CLSymbol(new CLIdentifier(node->value->name), new CLBool(node->value->value != 0)));
        AddForWrite(list, node->equal);
        node = node->higher;
    }
}

CLScript* CAIFlags::GetScript()
{
    auto* list = new CLSList;
    AddForWrite(*list, GetRoot());
    return list;
}
