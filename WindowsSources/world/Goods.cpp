#include "world/Goods.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "foundation/ExcelParse.h"
#include "foundation/Fatal.h"
#include "foundation/NewText.h"
#include "foundation/Text.h"
#include "world/DrawStandIns.h"
#include "world/NameIndex.h"

namespace {

const char* const kTypeKeys[CGoods::kTypes] = {
    "NOTHING", "CLO", "GOLD", "COT", "FISH", "FURS", "GRAI", "IVOR", "METAL", "MINERAL", "ORIENT",
    "NAVS", "SALT", "SLAV", "SPIC", "SUG", "TOB", "WINE", "WOOL", "TEA", "COFFEE",
};

struct PictureIndex {
    const char* key;
    int index;
};
const PictureIndex kPictures[] = {
    {"NOTHING", 0}, {"CLO", 1},      {"COT", 2},     {"ARTS", 3},  {"GOLD", 4},   {"FISH", 5},
    {"FURS", 6},    {"GRAI", 7},     {"INST", 8},    {"IVOR", 9},  {"METAL", 10}, {"MINERAL", 11},
    {"NAVS", 12},   {"ORIENT", 13},  {"SALT", 14},   {"SLAV", 15}, {"SPIC", 16},  {"SPIR", 17},
    {"SUG", 18},    {"TOB", 19},     {"WEAP", 20},   {"WINE", 21}, {"WOOL", 22},  {"TEA", 22},
    {"COFFEE", 22},
};

char* CopyOf(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

}  // namespace

int CGoods::GetType(const char* key)
{
    static const CNameIndex index(kTypeKeys, kTypes);
    return index.Find(key);
}

int CGoods::GetPictureIndex(const char* key)
{
    if (!key)
        return 0;
    for (const PictureIndex& p : kPictures)
        if (strcasecmp(p.key, key) == 0)
            return p.index;
    return 0;
}

CGoods::CGoods(const char* k, int base)
    : price(static_cast<float>(base)), type(GetType(k)), pictureIndex(GetPictureIndex(k)), basePrice(base)
{
    CopyText(key, sizeof key, k ? k : "");
    char textKey[kKeySize + 16];
    std::snprintf(textKey, sizeof textKey, "%sDEMAND", key);
    demandText = TextStrings.GetString(textKey);
    std::snprintf(textKey, sizeof textKey, "%sDESC", key);
    description = CopyOf(TextStrings.GetString(textKey));
    resourcePicture = new CSpriteWorld("GFX/Interface/PIW/buildings/resource.bmp");
    resourcePicture->SetLocalPalette(CPalette::FindPalette("resource.bmp"));
    resourcePicture->SetTotalFrames(kTypes);
    resourcePicture->MakeStatic();
    resourcePicture->SetFrame(type);
}

CGoods::~CGoods()
{
    delete resourcePicture;
    delete[] description;
}

CGoodsList::~CGoodsList() { ShutDown(); }

void CGoodsList::ShutDown()
{
    for (CGoods*& g : m_goods) {
        delete g;
        g = nullptr;
    }
}

void CGoodsList::ReadDB(const char* path)
{
    ShutDown();
    CExcelParse table(path);
    if (!table.IsOpen())
        _AssertRelease("Goods table %s not found", path);
    table.skip_rows(1);
    CGoods* read[CGoods::kTypes] = {};
    auto drop = [&read] {
        for (CGoods*& g : read) {
            delete g;
            g = nullptr;
        }
    };
    int lastLine = 1;
    for (;;) {
        char key[CGoods::kKeySize];
        int fields[4] = {};
        if (!table.parse_string(key))
            break;  // the end of the file
        const int line = table.GetLine();
        lastLine = line;
        if (key[0] == '\0' && table.LastFieldEndedRow())
            continue;  // an empty line
        bool ok = !table.LastFieldEndedRow() && !table.LastFieldCut();
        for (int i = 0; ok && i < 4; ++i) {
            if (!table.parse_int(&fields[i]))
                ok = false;
            else if ((i < 3) == table.LastFieldEndedRow())
                ok = false;
        }
        if (!ok) {
            drop();
            _AssertRelease("%s line %d: a goods row needs exactly five fields", table.GetPath(), line);
        }
        if (key[0] == '\0')
            continue;
        auto* g = new CGoods(key, fields[0]);
        g->flagA = fields[1] == 1;
        g->flagB = fields[2] == 1;
        g->slavesNeeded = fields[3];
        delete read[g->type];
        read[g->type] = g;
    }
    for (int t = 0; t < CGoods::kTypes; ++t) {
        if (!read[t]) {
            drop();
            _AssertRelease("%s line %d: goods type %s is missing", table.GetPath(), lastLine, kTypeKeys[t]);
        }
    }
    for (int t = 0; t < CGoods::kTypes; ++t)
        m_goods[t] = read[t];
}
