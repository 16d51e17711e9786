/*
 * Reads the land polygons of a quantized TopoJSON text into rings of GeoPoint. Parser turns the
 * whole text into a tree of Value by recursive descent, and ReadTopoJsonLand then walks that tree:
 * it decodes the shared arcs first, because the geometries name them by index, and then joins them
 * into rings. Failures travel as a false return with a message, where the parser adds the byte
 * position and the reader adds the document's name.
 */
#include "worldgen/TopoJson.h"

#include <cstdlib>
#include <memory>

namespace worldgen {

namespace {

// A parsed JSON value: just what a topology needs.
struct Value {
    // A null value keeps this default, and a Bool stores 1 or 0 in number. Members not used by the
    // kind stay empty or zero, which lets readers look at items or text before checking the kind.
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    double number = 0;
    std::string text;
    std::vector<Value> items;                          // Array
    std::vector<std::string> keys;  // Object: keys[i] names values[i]
    std::vector<Value> values;

    // A linear search that returns the first match when a key is repeated. Anything but an object
    // has no keys and gives nullptr. The pointer holds only while this value is left unchanged.
    const Value* Field(const char* key) const
    {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key)
                return &values[i];
        return nullptr;
    }
};

// Keeps one position, m_at, that every method moves forward past what it has read. Both strings
// are held by reference and must outlive the parser.
class Parser {
public:
    Parser(const std::string& text, std::string& error) : m_text(text), m_error(error) {}

    bool Parse(Value& out)
    {
        if (!ParseValue(out, 0))
            return false;
        Skip();
        if (m_at != m_text.size())
            return Fail("text after the end of the document");
        return true;
    }

private:
    // Keeps the first message only, since that one is nearest the cause. It returns false so that
    // callers can fail and return in one statement.
    bool Fail(const std::string& what)
    {
        if (m_error.empty())
            m_error = "byte " + std::to_string(m_at) + ": " + what;
        return false;
    }
    void Skip()
    {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r' || m_text[m_at] == '\t'))
            ++m_at;
    }
    bool Literal(const char* word)
    {
        const std::string w(word);
        if (m_text.compare(m_at, w.size(), w) != 0)
            return Fail("unknown word");
        m_at += w.size();
        return true;
    }
    // Expects m_at on the opening quote and leaves it after the closing one. A backslash makes the
    // next character part of the text, so an escaped quote does not end the string.
    bool ParseString(std::string& out)
    {
        ++m_at;  // the opening quote
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            if (m_text[m_at] == '\\') {
                ++m_at;
                if (m_at >= m_text.size())
                    break;
                if (m_text[m_at] == 'u') {
                    m_at += 4;  // names in a topology are plain; an escape keeps its place only
                    out += '?';
                    ++m_at;
                    continue;
                }
            }
            out += m_text[m_at++];
        }
        if (m_at >= m_text.size())
            return Fail("a string without its closing quote");
        ++m_at;
        return true;
    }
    // Expects a fresh Value, since it appends to the lists and leaves kind alone for null. The
    // root has depth 0, and the limit bounds the recursion so that deeply nested text fails with a
    // message instead of exhausting the stack.
    bool ParseValue(Value& v, int depth)
    {
        if (depth > 64)
            return Fail("nesting deeper than 64");
        Skip();
        if (m_at >= m_text.size())
            return Fail("the document ends early");
        const char c = m_text[m_at];
        if (c == '{') {
            v.kind = Value::Object;
            ++m_at;
            Skip();
            if (m_at < m_text.size() && m_text[m_at] == '}') {
                ++m_at;
                return true;
            }
            for (;;) {
                Skip();
                if (m_at >= m_text.size() || m_text[m_at] != '"')
                    return Fail("an object key is not a string");
                std::string key;
                if (!ParseString(key))
                    return false;
                Skip();
                if (m_at >= m_text.size() || m_text[m_at] != ':')
                    return Fail("a key without ':'");
                ++m_at;
                // Key and value are appended together, which keeps keys[i] and values[i] a pair.
                // The child is then parsed in place, and the reference stays valid because this
                // list does not grow until the child is done.
                v.keys.push_back(std::move(key));
                v.values.emplace_back();
                if (!ParseValue(v.values.back(), depth + 1))
                    return false;
                Skip();
                if (m_at < m_text.size() && m_text[m_at] == ',') {
                    ++m_at;
                    continue;
                }
                if (m_at < m_text.size() && m_text[m_at] == '}') {
                    ++m_at;
                    return true;
                }
                return Fail("an object without ',' or '}'");
            }
        }
        if (c == '[') {
            v.kind = Value::Array;
            ++m_at;
            Skip();
            if (m_at < m_text.size() && m_text[m_at] == ']') {
                ++m_at;
                return true;
            }
            for (;;) {
                // A comma always leads back here, so a trailing one, as in [1,], makes ParseValue
                // meet ']' and fail with "not a value".
                v.items.emplace_back();
                if (!ParseValue(v.items.back(), depth + 1))
                    return false;
                Skip();
                if (m_at < m_text.size() && m_text[m_at] == ',') {
                    ++m_at;
                    continue;
                }
                if (m_at < m_text.size() && m_text[m_at] == ']') {
                    ++m_at;
                    return true;
                }
                return Fail("an array without ',' or ']'");
            }
        }
        if (c == '"') {
            v.kind = Value::String;
            return ParseString(v.text);
        }
        if (c == 't' || c == 'f') {
            v.kind = Value::Bool;
            v.number = c == 't';
            return Literal(c == 't' ? "true" : "false");
        }
        if (c == 'n')
            return Literal("null");
        const char* begin = m_text.c_str() + m_at;
        char* end = nullptr;
        v.kind = Value::Number;
        v.number = std::strtod(begin, &end);
        // Any character that starts no known value ends up here, and strtod shows it by not moving
        // end.
        if (end == begin)
            return Fail("not a value");
        m_at += static_cast<size_t>(end - begin);
        return true;
    }

    const std::string& m_text;
    std::string& m_error;
    size_t m_at = 0;
};

// Compares the number with itself cut to a whole: 3 and 1e3 pass, 3.5 becomes 3 and fails.
bool IsInteger(const Value& v) { return v.kind == Value::Number && v.number == static_cast<double>(static_cast<long>(v.number)); }

}  // namespace

// Returns true with at least one polygon in land, or false with error set. land is emptied first,
// but a failure in a later geometry leaves the earlier polygons in it, so callers must go by the
// return value.
bool ReadTopoJsonLand(const std::string& text, const std::string& name, std::vector<GeoPolygon>& land,
                      std::string& error)
{
    land.clear();
    auto fail = [&](const std::string& what) {
        error = name + ": " + what;
        return false;
    };
    // Tested before parsing, because the tree of values takes far more memory than the text.
    if (text.size() > (64u << 20))
        return fail("larger than 64 MB");
    Value root;
    // A string of its own, empty at the start: Fail keeps an existing message, so old text in the
    // caller's error would hide the new one.
    std::string why;
    Parser parser(text, why);
    if (!parser.Parse(root))
        return fail(why);
    const Value* type = root.Field("type");
    if (root.kind != Value::Object || !type || type->text != "Topology")
        return fail("not a TopoJSON topology");
    // Quantized positions: x = translate + scale * (sum of the deltas).
    const Value* transform = root.Field("transform");
    const Value* scale = transform ? transform->Field("scale") : nullptr;
    const Value* translate = transform ? transform->Field("translate") : nullptr;
    if (!scale || !translate || scale->items.size() != 2 || translate->items.size() != 2)
        return fail("no quantization transform (scale and translate)");
    const double sx = scale->items[0].number, sy = scale->items[1].number;
    const double tx = translate->items[0].number, ty = translate->items[1].number;
    const Value* arcsValue = root.Field("arcs");
    if (!arcsValue || arcsValue->kind != Value::Array)
        return fail("no arcs");
    std::vector<std::vector<GeoPoint>> arcs;
    arcs.reserve(arcsValue->items.size());
    for (size_t a = 0; a < arcsValue->items.size(); ++a) {
        const Value& arc = arcsValue->items[a];
        std::vector<GeoPoint> points;
        // Each arc starts again from zero, and the deltas are summed as integers so that no
        // rounding builds up. With scale 0.5 and translate -180, the x deltas 10, 3, -1 add up to
        // 10, 13, 12 and give -175, -173.5, -174.
        long x = 0, y = 0;
        for (const Value& position : arc.items) {
            if (position.items.size() < 2 || !IsInteger(position.items[0]) || !IsInteger(position.items[1]))
                return fail("arc " + std::to_string(a) + " holds a position that is not two integers");
            x += static_cast<long>(position.items[0].number);
            y += static_cast<long>(position.items[1].number);
            points.push_back({tx + sx * static_cast<double>(x), ty + sy * static_cast<double>(y)});
        }
        if (points.size() < 2)
            return fail("arc " + std::to_string(a) + " has fewer than two positions");
        arcs.push_back(std::move(points));
    }
    const Value* objects = root.Field("objects");
    if (!objects || objects->kind != Value::Object || objects->values.empty())
        return fail("no objects");
    // Only the first object in the text's order is read; others are ignored. The empty test above
    // makes front() valid.
    const Value& collection = objects->values.front();
    const Value* geometries = collection.Field("geometries");
    if (!geometries)
        return fail("the first object is not a geometry collection");
    // A ring is a list of arc indices; ~i walks arc i backwards. Consecutive
    // arcs share their joining position.
    auto ring = [&](const Value& list, std::vector<GeoPoint>& out, std::string& what) {
        for (const Value& index : list.items) {
            if (!IsInteger(index)) {
                what = "an arc index that is not an integer";
                return false;
            }
            const long i = static_cast<long>(index.number);
            // The complement lets arc 0 be reversed too: -1 means arc 0 backwards, -2 arc 1
            // backwards.
            const long k = i >= 0 ? i : ~i;
            if (k < 0 || k >= static_cast<long>(arcs.size())) {
                what = "the arc index " + std::to_string(i) + " past the " + std::to_string(arcs.size()) + " arcs";
                return false;
            }
            const std::vector<GeoPoint>& arc = arcs[static_cast<size_t>(k)];
            const size_t n = arc.size();
            // Every arc after the first skips its first position in walking order, as the previous
            // arc already added it. With arc 0 = A B C and arc 1 = D E C, the ring 0, -2 gives A B
            // C E D. The skipped position is not compared with the last one.
            for (size_t j = out.empty() ? 0 : 1; j < n; ++j)
                out.push_back(i >= 0 ? arc[j] : arc[n - 1 - j]);
        }
        // A closed ring repeats its first position at the end, so a triangle already has four.
        if (out.size() < 4) {
            what = "a ring of fewer than four positions";
            return false;
        }
        return true;
    };
    for (size_t g = 0; g < geometries->items.size(); ++g) {
        const Value& geometry = geometries->items[g];
        const Value* kind = geometry.Field("type");
        const Value* list = geometry.Field("arcs");
        if (!kind || !list)
            return fail("geometry " + std::to_string(g) + " has no type or arcs");
        // Brings both kinds to one list: a Polygon's arcs are its rings, a MultiPolygon's are
        // polygons, one level deeper. The pointers lead into root, which no longer changes.
        std::vector<const Value*> polygons;
        if (kind->text == "Polygon")
            polygons.push_back(list);
        else if (kind->text == "MultiPolygon")
            for (const Value& p : list->items)
                polygons.push_back(&p);
        else
            return fail("geometry " + std::to_string(g) + " is a " + kind->text + ", not a polygon");
        for (const Value* p : polygons) {
            GeoPolygon polygon;
            for (const Value& r : p->items) {
                polygon.rings.emplace_back();
                std::string what;
                if (!ring(r, polygon.rings.back(), what))
                    return fail("geometry " + std::to_string(g) + ": " + what);
            }
            // A polygon without rings is passed over without failing; if nothing else is found,
            // the test after the loop reports it.
            if (!polygon.rings.empty())
                land.push_back(std::move(polygon));
        }
    }
    if (land.empty())
        return fail("no land polygons");
    return true;
}

}  // namespace worldgen
