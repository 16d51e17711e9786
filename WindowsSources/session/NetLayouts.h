#pragma once
// Wire layouts of the event payloads, one per event type.
//
// Each event type that travels between machines has a row: the value of the
// frame's size field (fixed, or a formula in the count of the record's one
// list) and the record's fields in the order in which they travel. A field's
// place in the record follows the records' natural alignment (16-bit fields
// on even bytes, 32-bit words, ids and booleans on multiples of four), which
// the tables below reproduce; the one exception, the battle-won count, is
// placed explicitly.

#include <cstddef>
#include <cstdint>

namespace NetLayout {

enum class Kind : uint8_t {
    U8,    // 1 byte
    U16,   // 2 bytes, little-endian
    U32,   // 4 bytes, little-endian (signed or unsigned, bits carried)
    F32,   // 4 bytes, the float's bits little-endian
    Bool,  // 32-bit truth value in the record, 1 byte (0 or 1) on the wire
    Id,    // record: u16 type, 2 padding, u32 number; wire: u16, u32
    Date,  // record: i8 day, i8 month, i16 year; wire: u8, u8, u16
    Text,  // N bytes in the record; wire: the characters and one NUL
    Raw,   // N bytes copied as they are
    List,  // u16 count, then count elements of `element`
    Pair,  // list element only: two 32-bit words
};

struct Field {
    Kind kind;
    uint16_t offset;        // record offset (for a list: of its count)
    uint16_t length;        // Text / Raw: N
    Kind element;           // List: element kind (U8, U16, U32, Bool, Pair)
    uint16_t elementOffset; // List: record offset of the first element
};

enum class Form : uint8_t {
    None,       // no network form: refused by both directions
    NoPayload,  // the bare header (size field 18)
    Fixed,      // a fixed record
    Variable,   // a record ending in a counted list
};

constexpr int kMaxFields = 24;

struct Layout {
    Form form = Form::None;
    uint16_t size = 0;      // Fixed: the size field; Variable: the constant term
    uint16_t perItem = 0;   // Variable: size field = perItem * count + size
    uint8_t fieldCount = 0;
    Field fields[kMaxFields] = {};
    uint16_t recordEnd = 0; // end of the last field in the record
};

constexpr unsigned kMaxType = 382;

// The layout of a type; types above 382 answer a layout of form None.
const Layout& Of(unsigned type);

// Record bytes and wire bytes of one element kind.
size_t RecordWidth(Kind kind);
size_t WireWidth(Kind kind);

}  // namespace NetLayout
