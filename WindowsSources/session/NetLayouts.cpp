/*
 * Turns a compact text table of event payloads into one Layout per event type, which the framing
 * code uses in both directions. The first call of Of builds the table: Compile reads a row's field
 * list and works out each field's record offset much as a C++ struct is laid out, and AddTypes
 * copies the result to the type numbers the row names. Later calls only index it. RecordWidth and
 * WireWidth give the two sizes of a kind, which differ for Bool and Id. A row that Bad rejects
 * throws during that first call, not at compile time.
 */
#include "session/NetLayouts.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace NetLayout {
namespace {

struct Row {
    const char* types;   // "a,b-c,..."
    // Record size plus 2, with the struct's tail padding, which the field list does not show: type
    // 54 (id, f32, u8) ends at 29, is padded to 32 and has 34 here.
    int size;            // fixed size field, or the constant term
    int perItem;         // 0 for a fixed record
    // The order is both record order and wire order. "name*n" repeats a field, "@n" in front fixes
    // its record offset.
    const char* fields;  // "u32 id*2 text32 list(u16) ..."
};

// Payload rows, in the order of the first type number.
const Row kRows[] = {
    {"0", 28, 1, "u32 list(u8)"},
    {"2", 158, 0, "u32 text128 u32 u32"},
    {"3", 30, 0, "u32*2 bool"},
    {"5", 34, 0, "u32*4"},
    {"6", 66, 0, "u32*12"},
    {"8", 106, 0, "u32*3 text64 u32*3"},
    {"9", 22, 0, "u32"},
    {"11,367", 26, 0, "u32*2"},
    {"20,299-324,326", 26, 0, "u32*2"},
    {"22,23", 22, 0, "date"},
    {"26,27,31-35", 34, 0, "u32 id date"},
    {"28-30", 38, 0, "id*2 bool"},
    {"36,37", 34, 0, "id u32 bool"},
    {"38", 38, 0, "id u8*2 f32*2"},
    {"39", 34, 0, "id u32*2"},
    {"40", 58, 0, "id u32 id*2 u32*3"},
    {"41,42", 22, 0, "f32"},
    {"43,46", 30, 0, "u16 id"},
    {"44", 30, 0, "id bool"},
    {"47", 26, 0, "date*2"},
    {"48-50,53,62-74,211,213", 26, 0, "id"},
    {"51", 28, 2, "u16 list(u16)"},
    {"52", 34, 0, "id u16 bool"},
    {"54", 34, 0, "id f32 u8"},
    {"55", 22, 0, "f32"},
    // Never built; the class that carries it is the bare header, so the id
    // travels (as zeros from a bare record) but the record ends before it.
    {"56", 18, 0, "id"},
    {"57,60,61,125,141,142,147,207-209,294,295,344,354,355", 22, 0, "u32"},
    {"58", 58, 0, "id text32"},
    {"59", 30, 0, "id u16"},
    {"75", 22, 0, "bool"},
    {"76", 34, 0, "id*2"},
    {"82", 22, 0, "u32"},
    {"95,96", 26, 0, "f32 u32"},
    {"97-106", 50, 0, "id*2 f32 u32 date u32"},
    {"107,108,288-292,297,298,327,368", 26, 0, "u32 bool"},
    {"109-123", 38, 0, "id*2 u32"},
    {"124", 42, 0, "id*3"},
    {"126,127", 46, 0, "u32 f32 date u32 id u32"},
    {"128", 30, 0, "u32 f32 date"},
    {"131,132", 30, 0, "f32 u32*2"},
    {"133-135,184-187,284-287,328,372-375,378,380", 22, 0, "u32"},
    {"136,137", 78, 0, "u32 f32 date*2 id u32*3 id*3"},
    {"138", 66, 0, "u32 f32 date id*3 u32*3"},
    {"139,140", 74, 0, "u32 f32 date*2 id u16*3 id*3"},
    {"143,145", 36, 4, "u32 u16 @24list(u32)"},
    {"144,146", 26, 0, "u32 u16"},
    {"148", 34, 0, "u32 bool*3"},
    {"149-151,157-166", 42, 0, "u32 f32 date bool id"},
    {"154,197", 38, 0, "id*2 u32"},
    {"155", 22, 0, "u32"},
    {"156", 38, 0, "u32 f32 date u32*2"},
    {"167-169", 50, 0, "u32 f32 date bool id u8*2 u32"},
    {"170-172", 34, 0, "u32 id u32"},
    {"173,174", 42, 0, "u32 date id bool*2"},
    {"175", 30, 0, "id u32"},
    {"176", 26, 0, "u32 date"},
    {"177", 98, 0, "u32*8 id text32 date*2"},
    {"178", 34, 0, "id*2"},
    {"179", 38, 0, "u32 id*2"},
    {"180", 30, 0, "u32 id"},
    {"181,182,330,332", 26, 0, "id"},
    {"183", 82, 0, "u8*7 u32 id text32 date*2 u8*3"},
    {"188,189,331,333", 30, 0, "id u32"},
    {"190,191", 42, 0, "u32 f32*5"},
    {"198,202,203", 34, 0, "id*2"},
    {"200", 22, 0, "u32"},
    {"201", 82, 0, "text64"},
    {"204", 50, 0, "id u32*5 date"},
    {"205", 36, 4, "u32*2 list(u32)"},
    {"206", 22, 0, "f32"},
    {"210", 22, 0, "u32"},
    {"212", 26, 0, "u32 date"},
    {"217,337,338", 26, 0, "id"},
    {"218-220", 22, 0, "u32"},
    {"221", 22, 0, "u32"},
    {"222", 34, 0, "u32 f32*2 u32"},
    {"223", 82, 0, "text64"},
    {"224", 22, 0, "u32"},
    {"225,226", 30, 0, "u32 f32*2"},
    {"227", 46, 0, "u32 id u32 bool date u32"},
    {"228,229,240-247,260-267", 38, 0, "u32 id u32 bool"},
    {"230", 34, 0, "id u32*2"},
    {"231", 82, 0, "id*7 u32*2"},
    {"232,233,235,251,271", 50, 0, "id*3 u32*2"},
    {"234,252,253,272,273", 54, 0, "u32 id*3 u32*2"},
    {"236,248,249,268,269", 34, 0, "u32 id u32"},
    {"237-239,257-259", 30, 0, "u32*2 bool"},
    {"250,270", 104, 8, "u32 id*2 u32*2 bool f32 u32*2 bool*7 list(pair)"},
    {"255,256,275,276", 26, 0, "u32*2"},
    {"277,278", 34, 0, "u32 raw11"},
    {"279,280", 34, 0, "u32*3 bool"},
    {"281,282", 30, 0, "u32*2 bool"},
    {"283", 22, 0, "u32"},
    {"293", 26, 0, "f32 u32"},
    {"325", 34, 0, "id u32*2"},
    {"329", 22, 0, "date"},
    {"335", 26, 0, "u32*2"},
    {"339-343", 22, 0, "f32"},
    {"345-348", 38, 0, "u32*2 id u32"},
    {"349", 22, 0, "u32"},
    {"351,352", 22, 0, "f32"},
    {"356,357", 22, 0, "u32"},
    {"362,363", 34, 0, "f32*2 u8 u16*2"},
    {"364", 106, 0, "bool id text64 u32*3"},
    {"369", 26, 0, "id"},
    {"376", 26, 0, "u32*2"},
    {"377", 2074, 0, "raw2048 u32*2"},
    {"379", 26, 0, "f32 u32"},
    {"381", 28, 4, "list(bool)"},
    {"382", 42, 0, "id f32*3 u32"},
};

// Types that are only the record header. A number found neither here nor in kRows, such as 4,
// keeps Form::None and is dropped by receivers.
const char* const kNoPayload =
    "1,10,24,77-81,84-94,129,130,152,153,192-194,199,214,215,296,334,336,353,358-361,365,366";

// Rounds at up to a multiple of kindAlign: Align(4, 18) is 21 / 4 * 4 = 20. An offset that already
// fits stays.
size_t Align(size_t kindAlign, size_t at) { return (at + kindAlign - 1) / kindAlign * kindAlign; }

// Follows the widest part, not the whole width: id and pair take 8 bytes but align to 4, a date
// takes 4 and aligns to 2, and a list aligns as its u16 count.
size_t AlignOf(Kind k)
{
    switch (k) {
    case Kind::U8:
    case Kind::Text:
    case Kind::Raw:
        return 1;
    case Kind::U16:
    case Kind::Date:
    case Kind::List:
        return 2;
    default:
        return 4;
    }
}

// Being noreturn, it lets KindOf end in a call to it without returning a Kind.
[[noreturn]] void Bad(const char* what, const char* text)
{
    throw std::logic_error(std::string("event wire table: ") + what + ": " + text);
}

Kind KindOf(const std::string& name, const char* row, uint16_t& length)
{
    length = 0;
    if (name == "u8") return Kind::U8;
    if (name == "u16") return Kind::U16;
    if (name == "u32") return Kind::U32;
    if (name == "f32") return Kind::F32;
    if (name == "bool") return Kind::Bool;
    if (name == "id") return Kind::Id;
    if (name == "date") return Kind::Date;
    if (name == "pair") return Kind::Pair;
    // atoi answers 0 when no digits follow, so a bare "text" is refused below, while "raw11" gives
    // 11.
    if (name.rfind("text", 0) == 0 || name.rfind("raw", 0) == 0) {
        bool text = name[0] == 't';
        length = static_cast<uint16_t>(std::atoi(name.c_str() + (text ? 4 : 3)));
        if (length == 0)
            Bad("bad length", row);
        return text ? Kind::Text : Kind::Raw;
    }
    Bad("unknown kind", row);
}

// Reads "26,27,31-35" as two single numbers and a range; a single number is a range of one. A
// number already taken is refused, so the order of rows never decides which layout wins.
void AddTypes(const char* list, Layout* table, const Layout& layout)
{
    const char* p = list;
    while (*p) {
        char* end = nullptr;
        long a = std::strtol(p, &end, 10);
        long b = a;
        if (*end == '-')
            b = std::strtol(end + 1, &end, 10);
        for (long t = a; t <= b; ++t) {
            // The range tests come first, so that table[t] is not read outside the array.
            if (t < 0 || t > static_cast<long>(kMaxType) || table[t].form != Form::None)
                Bad("type twice or out of range", list);
            table[t] = layout;
        }
        p = (*end == ',') ? end + 1 : end;
    }
}

// Trace for type 26, "u32 id date": the fields land at 16, 20 and 28, and the record ends at 32,
// which plus 2 is the row's size of 34.
Layout Compile(const Row& row)
{
    Layout l;
    l.form = row.perItem ? Form::Variable : Form::Fixed;
    l.size = static_cast<uint16_t>(row.size);
    l.perItem = static_cast<uint16_t>(row.perItem);
    // Payload fields start after the record's 16 header bytes.
    size_t at = 16;
    const char* p = row.fields;
    while (*p) {
        while (*p == ' ')
            ++p;
        const char* start = p;
        while (*p && *p != ' ')
            ++p;
        std::string tok(start, p);
        if (tok.empty())
            break;
        int forced = -1;
        // In "u32 u16 @24list(u32)" the u16 ends at 22, where the list's count would go without
        // the prefix. Forced to 24, the count puts the elements at 28 instead of 24.
        if (tok[0] == '@') {
            size_t digits = 1;
            while (digits < tok.size() && std::isdigit(static_cast<unsigned char>(tok[digits])))
                ++digits;
            forced = std::atoi(tok.c_str() + 1);
            tok = tok.substr(digits);
        }
        int repeat = 1;
        if (size_t star = tok.find('*'); star != std::string::npos) {
            repeat = std::atoi(tok.c_str() + star + 1);
            tok = tok.substr(0, star);
        }
        // Each repeat becomes an entry of its own with its own offset, so the row of type 250
        // needs 17 entries. The limit is tested before the array is written.
        for (int i = 0; i < repeat; ++i) {
            if (l.fieldCount >= kMaxFields)
                Bad("too many fields", row.fields);
            Field f{};
            if (tok.rfind("list(", 0) == 0) {
                uint16_t unused;
                f.kind = Kind::List;
                // Drops "list(" and the closing parenthesis: "list(u16)" has 9 characters, of
                // which 3 remain.
                f.element = KindOf(tok.substr(5, tok.size() - 6), row.fields, unused);
                at = forced >= 0 ? static_cast<size_t>(forced) : Align(2, at);
                f.offset = static_cast<uint16_t>(at);
                // The elements align by their own kind after the 2-byte count: type 381 has its
                // count at 16 and its bools at 20, not 18.
                at = Align(AlignOf(f.element), at + 2);
                f.elementOffset = static_cast<uint16_t>(at);
                // The list is the record's last field; its elements follow.
            } else {
                f.kind = KindOf(tok, row.fields, f.length);
                at = forced >= 0 ? static_cast<size_t>(forced) : Align(AlignOf(f.kind), at);
                f.offset = static_cast<uint16_t>(at);
                at += (f.kind == Kind::Text || f.kind == Kind::Raw) ? f.length : RecordWidth(f.kind);
            }
            l.fields[l.fieldCount++] = f;
        }
    }
    // For a row with a list this is where the elements start, not where they end: 22 for type 0.
    l.recordEnd = static_cast<uint16_t>(at);
    return l;
}

struct Table {
    Layout byType[kMaxType + 1];
    // Answered for type numbers above kMaxType; its form is None.
    Layout none;
    Table()
    {
        for (const Row& row : kRows)
            AddTypes(row.types, byType, Compile(row));
        Layout bare;
        bare.form = Form::NoPayload;
        bare.size = 18;
        bare.recordEnd = 16;
        // Shares the array with kRows, so a number listed in both places throws as a duplicate.
        AddTypes(kNoPayload, byType, bare);
    }
};

// The static is built on the first call, and threads calling at the same time wait for that one
// construction. If the constructor throws, the table stays unbuilt and the next call tries again.
const Table& TheTable()
{
    static const Table table;
    return table;
}

}  // namespace

// Bytes one value takes in the record. Text, Raw and List would wrongly get the default 4, so
// callers have to handle those kinds first, as Compile does with f.length.
size_t RecordWidth(Kind kind)
{
    switch (kind) {
    case Kind::U8: return 1;
    case Kind::U16: return 2;
    case Kind::Id: return 8;
    case Kind::Pair: return 8;
    case Kind::Date: return 4;
    default: return 4;  // U32, F32, Bool
    }
}

// Bytes one value takes in a frame. Has to agree with what the writer emits and what
// Walker::Element reads, since it is used both to measure a frame and to step through it. Text,
// Raw and List have no width here either.
size_t WireWidth(Kind kind)
{
    switch (kind) {
    case Kind::U8:
    case Kind::Bool: return 1;
    case Kind::U16: return 2;
    case Kind::Id: return 6;
    case Kind::Pair: return 8;
    default: return 4;  // U32, F32, Date
    }
}

// Any number may be asked for, including one straight from a received frame. The reference points
// into the static table, so it stays valid and must not be freed.
const Layout& Of(unsigned type)
{
    const Table& t = TheTable();
    return type <= kMaxType ? t.byType[type] : t.none;
}

}  // namespace NetLayout
