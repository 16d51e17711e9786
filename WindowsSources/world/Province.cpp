/*
 * Fills the map's province slots for a new game and carries their later changes through saved
 * games. InitProvinces reads the goods first, hands the table to ReadProvince slot by slot, then
 * settles the identities and builds area neighbours, adjacency and straits. ReadProvince stores
 * many values twice, as current and as table value; GetScript writes where the two differ, and
 * ParseFields lays such a record over a slot the table has filled. InstallProvinceReaders gives
 * the session the record reader and the identity lookup.
 */
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "world/Province.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <cstring>
#include <memory>
#include <strings.h>

#include "Elements/Logging.h"
#include "foundation/ExcelParse.h"
#include "foundation/Fatal.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "foundation/Text.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/GameMap.h"
#include "sprites/GameMapBase.h"
#include "session/SessionHooks.h"
#include "nations/Country.h"
#include "world/Cheats.h"
#include "world/Goods.h"
#include "world/PiwCity.h"

HX_FILE_LOGGER(s_log);

CProvince* CGameMapProvince::Province = nullptr;
int32_t CGameMapProvince::nSelected = 1;
CExcelParse* CProvince::DataBase = nullptr;
CGoodsList CProvince::_Goods;
CPiwCityDB CProvince::_PiwCityDB;

namespace {

// The caller owns the copy and frees it with delete[], as the city name is freed in ReadProvince,
// InitData and the destructor.
char* CopyOf(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

// Religion keywords of the record, by value.
const CGXTokenType kReligionKeys[GXRELIGION_COUNT] = {
    TOK_PROTESTANT, TOK_REFORMED, TOK_COUNTERREFORM, TOK_CATHOLIC,     TOK_ORTHODOX, TOK_SUNNI,
    TOK_SHIITE,     TOK_PAGAN,    TOK_CONFUCIANISM,  TOK_BUDDHISM, TOK_HINDUISM,
};

// Religion texts of the province table; anything else is pagan.
int TableReligion(const char* text)
{
    // Compared without regard to case. The values index kReligionKeys, so both lists must keep the
    // same order; value 2, the counter-reformation, has no table text and can come from a record.
    static const struct {
        const char* text;
        int value;
    } kTexts[] = {
        {"protestant", 0}, {"reformed", 1}, {"catholic", 3},     {"orthodox", 4}, {"sunni", 5},
        {"shiite", 6},     {"exotic", 7},   {"confucianism", 8}, {"buddhism", 9}, {"hinduism", 10},
    };
    for (const auto& t : kTexts)
        if (strcasecmp(t.text, text) == 0)
            return t.value;
    return GXRELIGION_PAGAN;
}

// The column count of a province row. RowReader::Check compares with it, so a new column needs
// this number raised and a read added at its place in ReadProvince.
constexpr int kColumns = 56;
constexpr int kLastId = 2019;

}  // namespace

// ------------------------------------------------------------ life cycle

CProvince::CProvince()
{
    // The unit list and the three sprites are made once per slot and live until the destructor;
    // InitData leaves them in place, and ReadProvince later moves the ice and storm sprites
    // without a null test.
    units = new CGXUnitList;
    InitData();
    stormSprite = new CSpriteWorld("GFX/Map/Landscape/storm_strip.bmp");
    stormSprite->SetLocalPalette(CPalette::FindPalette("storm_strip_palette.bmp"));
    stormSprite->SetTotalFrames(8);
    iceSprite = new CSpriteWorld("GFX/Map/Landscape/ice_strip.bmp");
    iceSprite->SetLocalPalette(CPalette::FindPalette("landscape_palette.bmp"));
    iceSprite->SetTotalFrames(8);
    religionIcons = new CSpriteWorld("GFX/Interface/religions.bmp");
    religionIcons->SetTotalFrames(11);
}

// Frees what the slot owns. The city picture belongs to _PiwCityDB and the goods to _Goods, so
// neither is deleted here.
CProvince::~CProvince()
{
    delete[] terrainSprites;
    terrainSprites = nullptr;
    delete[] neighbors;
    neighbors = nullptr;
    delete units;
    delete religionIcons;
    delete stormSprite;
    delete iceSprite;
    delete[] cityName;
    revoltCountries.RemoveAll();
    constructions.RemoveAll();
}

// Runs at construction and again for each new game. It leaves alone the units, the neighbour list,
// the discovery state, the texture and the viewable flag, and also the goods, religion, culture,
// income, manpower and natives, which the next table row overwrites.
void CProvince::InitData()
{
    tableGoodsType = 0;
    demarcationA = demarcationB = 0;
    terrain = tableTerrain = 0;
    // Year 0 means no nationalism: GetScript and SetReligion both test for a year above 0.
    nationalismDate.year = 0;
    // A scenario names a control date only where the controller is not the
    // owner: elsewhere the date must not be the one the last game left.
    controlDate = CDate();
    lootingEndDate = CDate();
    stormy = 0;
    supplyState = 0;
    searchMark = 0;
    blockade = 0;
    hasCity = isColony = isCapital = hasTradingPost = 0;
    cot = nullptr;
    terrainSpriteCount = 0;
    looted = 0;
    whiteman = 0;
    owner = controller = nullptr;
    // The owner was just cleared, and the free land each country knows depends on it, so the count
    // must move on.
    ++_freeLandGeneration;
    combats = nullptr;
    strategicValue = 0;
    storm = 0;
    revoltRiskModifier = 0;
    linkedRivers[0] = linkedRivers[1] = linkedRivers[2] = 0;
    piracy = 0;
    riverCrossing = coastal = shoreSea = 0;
    pathPrevious = nullptr;
    pathCost = pathEstimate = 0.0f;
    pathState = 0;
    aiHolder = nullptr;
    // Every machine starts a game from the same weather.
    weather = 0;
    // At construction the name is still null from its initializer, which delete[] accepts; in
    // later games this frees the last game's name.
    delete[] cityName;
    cityName = nullptr;
    light = 15;
    // The fonts stay null when no font database exists, so a slot can be built without one.
    smallFont = gpFontDB ? gpFontDB->GetFont("GFX/fonts/garamond14bold.bmp") : nullptr;
    largeFont = gpFontDB ? gpFontDB->GetFont("GFX/fonts/garamond24bold.bmp") : nullptr;
    lootingSprite.SetType(15);
    // A new look starts its animation afresh: the ticks before it are void.
    lootingTicksTaken = _animationTicks;
}

// For the slots 0 to 2019. The four extra slots get InitData alone and so keep their discovery
// state.
void CProvince::ResetGameState()
{
    InitData();
    discovered = 0;
    std::memset(discoveredBy, 0, sizeof discoveredBy);
    ++_freeLandGeneration;
    knownToPlayer = 0;
}

int CProvince::Create(unsigned long type, unsigned long number)
{
    CGXID idv(type, number);
    return CIdentity::Create(idv);
}

// ------------------------------------------------------------ accessors

int CProvince::GetReligion() const
{
    // The stored religion is not changed: Protestant reads as Catholic until event flag 1 is set,
    // Reformed until flag 2, and both do so without a client. GetScript saves the stored value, so
    // the real faith survives a save made before the flag.
    if (religion == GXRELIGION_PROTESTANT && !(gpClient && gpClient->GetEventFlag(1)))
        return GXRELIGION_CATHOLIC;
    if (religion == GXRELIGION_REFORMED && !(gpClient && gpClient->GetEventFlag(2)))
        return GXRELIGION_CATHOLIC;
    return religion;
}

void CProvince::SetReligion(int r)
{
    // Tests the old religion, so it has to come before the assignment below. Any call on a pagan
    // province ends its nationalism, even one that sets pagan again.
    if (religion == GXRELIGION_PAGAN && nationalismDate.year > 0)
        nationalismDate = CDate();
    // The counter-reformation is never stored by this setter; it becomes Catholic.
    religion = r == GXRELIGION_COUNTERREFORM ? GXRELIGION_CATHOLIC : r;
}

const char* CProvince::GetTradeIncomeDRO() const { return TextStrings.GetString("PIWTRADESHAREDRO"); }

// Keeps the light within 0 to 31: -5 becomes 0 and 40 becomes 31. SetLightRelative relies on it
// when a step leads past either end.
void CProvince::SetLight(int v) { light = v < 0 ? 0 : (v > 31 ? 31 : v); }

void CProvince::SetLightRelative(int d) { SetLight(light + d); }

void CProvince::SetViewable(bool b)
{
    viewable = b ? 1 : 0;
    // Bit 32 of the texture marks a province that is not viewable; the other bits stay, so hiding
    // and showing again gives the same texture back.
    texture = b ? (texture & ~32) : (texture | 32);
}

// Keeps the hidden bit in step with the viewable flag: texture 24 is stored as 56 in a hidden
// province, and 56 as 24 in a viewable one. SetTexture and SetViewable can therefore be called in
// either order.
void CProvince::SetTexture(int t) { texture = viewable ? (t & 31) : (t | 32); }


// ------------------------------------------------------------ save record

CLScript* CProvince::GetScript() { return static_cast<const CProvince*>(this)->GetScript(); }

// Writes a field mostly where it differs from its table twin, so that an unchanged province gives
// a short record. Reading it back needs the slot filled from the same table first, because a field
// left out means the table's value. The caller receives a new list.
CLScript* CProvince::GetScript() const
{
    const bool fantasy = CGXCheats::_isFantasy != 0;
    auto* list = new CLSList;
    // ParseFields has no case for the id; ReadProvinceRecord receives it as an argument instead.
    list->Append(new CLSymbol(TOK_ID, new CLInteger(id)));
    if (nationalismDate.year > 0)
        list->Append(new CLSymbol(TOK_NATIONALISM, nationalismDate.GetScript()));
    if (looted) {
        // The date goes before the looted flag because ParseFields schedules the end of the
        // looting, with the date it has read so far, as soon as it meets the flag.
        list->Append(new CLSymbol(TOK_DATE, lootingEndDate.GetScript()));
        list->Append(new CLSymbol(TOK_LOOTED, new CLBool(true)));
    }
    if (IsWinterConditions())
        list->Append(new CLSymbol(TOK_WINTER, new CLBool(true)));
    if (storm)
        list->Append(new CLSymbol(TOK_STORM, new CLBool(true)));
    // The month's weather feeds next month's: a saved game carries it on.
    if (weather != 0)
        list->Append(new CLSymbol(TOK_WEATHER, new CLInteger(weather)));
    if (whiteman)
        list->Append(new CLSymbol(TOK_WHITEMAN, new CLBool(true)));
    // A world read from a file has no natives in a city that is no colony
    // (the game's assembly clears them): none are written for one.
    const bool nativesKept = !(hasCity && !isColony);
    // A maximum the scenario set apart from the table's would be lost on
    // reading: it is written, and the natives with it.
    const bool ownMaximum = nativesKept && maxNatives != tableMaxNatives;
    // With table and current maximum both 5000, 3000 natives are written and 5000 are not. If a
    // scenario lowered the maximum to 3000, 3000 natives are written although they equal it, since
    // the table would bring back 5000.
    if (((natives != maxNatives || ownMaximum) && nativesKept) || fantasy)
        list->Append(new CLSymbol(TOK_NATIVES, new CLInteger(natives)));
    if (fantasy || ownMaximum)
        list->Append(new CLSymbol(TOK_MAXNATIVES, new CLInteger(maxNatives)));
    if (income != tableIncome)
        list->Append(new CLSymbol(TOK_INCOME, new CLInteger(income)));
    if (terrain != tableTerrain)
        list->Append(new CLSymbol(TOK_TERRAIN, new CLInteger(terrain)));
    // ParseFields reads this as a date alone; the controller itself is not part of the record.
    if (controller != owner)
        list->Append(new CLSymbol(TOK_CONTROL, controlDate.GetScript()));
    if (manpower != tableManpower)
        list->Append(new CLSymbol(TOK_MANPOWER, new CLInteger(manpower)));
    if (mine != tableMine)
        list->Append(new CLSymbol(TOK_MINE, new CLInteger(mine)));
    if (income != tableIncome)
        list->Append(new CLSymbol(TOK_TAX, new CLInteger(income)));
    // No goods counts as type 0, the same value InitData gives tableGoodsType.
    const int goodsType = goods ? goods->type : 0;
    if (goodsType != tableGoodsType)
        list->Append(new CLSymbol(TOK_GOODS, new CLInteger(goodsType)));
    if (fantasy) {
        list->Append(new CLSymbol(TOK_WILDERNESS, new CLInteger(wilderness)));
        // Ferocity and efficiency are floats but are saved as whole numbers, so 2.5 comes back as
        // 2.
        list->Append(new CLSymbol(TOK_FEROCITY, new CLInteger(static_cast<int32_t>(ferocity))));
        list->Append(new CLSymbol(TOK_EFFICIENCY, new CLInteger(static_cast<int32_t>(efficiency))));
        list->Append(new CLSymbol(TOK_NEGOTIATION, new CLInteger(negotiation)));
        list->Append(new CLSymbol(TOK_TOLERANCE, new CLInteger(tolerance)));
        list->Append(new CLSymbol(TOK_MAX, new CLInteger(maxNatives)));
    }
    if (culture != tableCulture)
        list->Append(new CLSymbol(TOK_CULTURE, new CLString(CGXCulture::GetTag(culture))));
    if (revoltRiskModifier > 0)
        list->Append(new CLSymbol(TOK_PROVINCE_REVOLTRISK, new CLInteger(revoltRiskModifier)));
    // The range test guards the index into kReligionKeys.
    if (religion != tableReligion && religion >= 0 && religion < GXRELIGION_COUNT)
        list->Append(new CLSymbol(TOK_RELIGION, new CLIdentifier(kReligionKeys[religion])));
    for (auto it = constructions.Begin(); !it.IsEnd(); it = it.Next())
        list->Append(new CLSymbol(TOK_CONSTRUCTION, (*it)->GetScript()));
    return list;
}

namespace {

// yes sets the flag, no leaves it; anything else is fatal.
void ReadYes(CGXParser& parser, int32_t& flag)
{
    const int v = parser.GetRhs().type;
    if (v == TOK_YES)
        flag = 1;
    else if (v != TOK_NO)
        parser.ParseError("Illegal Argument");
}

int ReadDate(CGXParser& parser, CDate& date)
{
    // The date reads its own fields up to its closing brace, so the value must open a block. A -1
    // means the file ended inside the date, and ParseFields passes it on.
    if (parser.GetRhs().type != TOK_LBRACE)
        parser.ParseError("No Left Curly");
    return date.ParseFields(parser);
}

}  // namespace

// Reads one statement per turn until the closing brace or the end of the file. Fields the record
// leaves out keep what the slot already holds, and a field given twice takes the later value.
int CProvince::ParseFields(CGXParser& parser)
{
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r != 1)
            return r;  // 0 at the closing brace; -1 at the end of the file, which ends the record too
        const CToken& rhs = parser.GetRhs();
        // Worked out for every field, also those whose value is a word or a block; such cases
        // ignore it and look at the token instead.
        const int value = ScriptTextToInt(rhs.text);
        switch (parser.GetLhs().type) {
        case TOK_NATIONALISM:
            if (ReadDate(parser, nationalismDate) == -1)
                return -1;
            break;
        case TOK_DATE:
            if (ReadDate(parser, lootingEndDate) == -1)
                return -1;
            break;
        case TOK_CONTROL:
            if (ReadDate(parser, controlDate) == -1)
                return -1;
            break;
        case TOK_LOOTED: {
            // ReadYes leaves its flag alone on no, so the flag is cleared first to tell yes from
            // no. On no the earlier state returns, which means a record can start looting but not
            // end it.
            int32_t was = looted;
            looted = 0;
            ReadYes(parser, looted);
            if (!looted) {
                looted = was;
            } else if (CGXGame::IsHost()) {
                // Scheduled on the host alone. It uses the looting date as it stands now, so the
                // record must give the date before this field.
                auto* unloot = new CGXGenericEvent(_CGXEVT_UNLOOT_PROVINCE_, CGXID(kIdTypeProvince, id));
                ScheduleGlobalEvent(unloot, lootingEndDate);
            }
            break;
        }
        case TOK_WINTER:
            ReadYes(parser, winter);
            break;
        case TOK_STORM:
            ReadYes(parser, storm);
            break;
        case TOK_WEATHER:
            if (value >= 0 && value <= 9)
                weather = value;
            else
                parser.ParseError("Province : weather must be 0 to 9");
            break;
        case TOK_WHITEMAN:
            ReadYes(parser, whiteman);
            break;
        case TOK_NATIVES:
            natives = value;
            break;
        case TOK_MAX:
        case TOK_MAXNATIVES:
            maxNatives = value;
            break;
        case TOK_INCOME:
        case TOK_TAX:
            // A negative income is repaired where it enters, so that the
            // tax queries change nothing.
            income = value < 0 ? 0 : value;
            break;
        case TOK_TERRAIN:
            terrain = value;
            break;
        case TOK_MANPOWER:
            manpower = value;
            break;
        case TOK_MINE:
            mine = value;
            break;
        case TOK_GOODS:
            // The type must be checked before the lookup; goods are named by number here, while
            // the province table names them by text.
            if (rhs.type != TOK_NUMBER || value < 0 || value >= CGoods::kTypes)
                parser.ParseError("Illegal goods");
            goods = _Goods.Get(value);
            break;
        case TOK_WILDERNESS:
            wilderness = value;
            break;
        case TOK_FEROCITY:
            ferocity = static_cast<float>(value);
            break;
        case TOK_EFFICIENCY:
            efficiency = static_cast<float>(value);
            break;
        case TOK_NEGOTIATION:
            negotiation = value;
            break;
        case TOK_TOLERANCE:
            tolerance = value;
            break;
        case TOK_CULTURE:
            culture = CGXCulture::Which(rhs.text);
            break;
        case TOK_PROVINCE_REVOLTRISK:
            revoltRiskModifier = value;
            break;
        case TOK_RELIGION: {
            int found = -1;
            for (int i = 0; i < GXRELIGION_COUNT; ++i)
                if (rhs.type == kReligionKeys[i])
                    found = i;
            // The loop above finds the keyword's place in kReligionKeys, and that place is the
            // stored value; -1 means no keyword matched.
            if (found < 0)
                parser.ParseError("Unknown religion");
            religion = found;
            break;
        }
        case TOK_CONSTRUCTION: {
            if (rhs.type != TOK_LBRACE)
                parser.ParseError("No Left Curly");
            // The province keeps only the nodes of its constructions; one
            // joins the list once it has read its record.
            std::unique_ptr<CGXConstruction> c(new CGXConstruction);
            const int rc = c->ParseFields(parser);
            // Joined to the list before the result is tested, so a construction whose record is
            // cut off by the end of the file is kept too.
            constructions.Append(c.release());
            if (rc == -1)
                return -1;
            break;
        }
        default:
            parser.ParseError("Province : Unexpected field");
        }
    }
}

// ------------------------------------------------------------ table row

namespace {

// Reads one field of a province row; a row that ends before its last
// column, or a table that ends inside a row, is fatal.
class RowReader {
public:
    // The table hands out fields strictly in order. The column number given to each read does not
    // choose a field; it serves the row-end check and the error messages, so it must match the
    // real position.
    explicit RowReader(CExcelParse& t) : table(t) {}

    int Int(int column)
    {
        int v = 0;
        if (!table.parse_int(&v))
            Fail(column);
        Check(column);
        return v;
    }
    float Float(int column)
    {
        float v = 0.0f;
        if (!table.parse_float(&v))
            Fail(column);
        Check(column);
        return v;
    }
    // The size is the room in the caller's buffer and bounds what the table copies into it.
    void Text(int column, char* buffer, size_t size)
    {
        if (!table.parse_string(buffer, size))
            Fail(column);
        Check(column);
    }
    // A province id of a cell: 0 (none) or 1..2019.
    int ProvinceId(int column)
    {
        const int v = Int(column);
        if (v < 0 || v > kLastId)
            _AssertRelease("%s line %d: column %d holds %d, not a province id", table.GetPath(), table.GetLine(),
                           column, v);
        return v;
    }

    // A map coordinate of a cell: far outside the world (18944 by 7296) it
    // overflows the sums that place its picture on the screen.
    int Coordinate(int column)
    {
        // The limit is 1048576 either way. Negative values pass, because a negative x marks an
        // unused terrain picture in ReadProvince.
        constexpr int kMost = 1 << 20;
        const int v = Int(column);
        if (v < -kMost || v > kMost)
            _AssertRelease("%s line %d: column %d holds %d, not a map coordinate", table.GetPath(), table.GetLine(),
                           column, v);
        return v;
    }

    CExcelParse& table;

private:
    void Check(int column)
    {
        // A field may end the row only in column 56, the last one. If column 30 ends it, reading
        // on would take column 31 from the next row and shift everything after it.
        if (column < kColumns && table.LastFieldEndedRow())
            _AssertRelease("%s line %d: the row ends after column %d of %d", table.GetPath(), table.GetLine(),
                           column, kColumns);
    }
    // Never returns, so the callers need no path for a field that could not be read.
    [[noreturn]] void Fail(int column)
    {
        _AssertRelease("%s line %d: the table ends inside a row (column %d)", table.GetPath(), table.GetLine(),
                       column);
    }
};

}  // namespace

// Fills the slot from the row that comes next, whatever id the row carries; the caller sets the
// slot's own id. Every column is read in order, also the unused ones, because the reader cannot
// jump.
int CProvince::ReadProvince(CExcelParse& table)
{
    // The id is read as text: a field that is not a whole number would
    // read as 0 and overwrite the first row.
    char idText[CExcelParse::kNumberFieldSize];
    if (!table.parse_string(idText))
        _AssertRelease("%s line %d: the table ends before row %d without its -1 row", table.GetPath(),
                       table.GetLine(), id);
    // Kept for the messages about the row as a whole.
    const int line = table.GetLine();
    char* idEnd = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would condemn a good
    // number.
    errno = 0;
    const long long idValue = std::strtoll(idText, &idEnd, 10);
    while (idEnd && (*idEnd == ' ' || *idEnd == '\t'))
        ++idEnd;
    // Accepts "12" and "12" with trailing blanks; an empty field, "12a" and a number too large for
    // a long long are fatal.
    if (idEnd == idText || *idEnd || errno == ERANGE)
        _AssertRelease("%s line %d: \"%.40s\" is not a province id", table.GetPath(), line, idText);
    if (idValue < -1 || idValue > std::numeric_limits<int32_t>::max())
        _AssertRelease("%s line %d: %lld is not a province id", table.GetPath(), line, idValue);
    const int rowId = static_cast<int>(idValue);
    // Row -1 ends the table and answers 0. A row above 2019 is passed over and answers 1, so it
    // still uses up the slot it was offered to, which stays without table values of its own.
    if (rowId == -1 || rowId > kLastId) {
        // When the id was the row's last field, the reader already stands at the next row, and
        // skipping would lose that one.
        if (!table.LastFieldEndedRow())
            table.skip_rows(1);
        return rowId == -1 ? 0 : 1;
    }
    if (rowId < 0)
        _AssertRelease("%s line %d: %d is not a province id", table.GetPath(), line, rowId);
    if (table.LastFieldEndedRow())
        _AssertRelease("%s line %d: the row ends after column 1 of %d", table.GetPath(), line, kColumns);
    RowReader row(table);
    Create(kIdTypeProvince, static_cast<unsigned long>(rowId));

    char text[256];
    row.Text(2, text, sizeof text);
    SetName(text);
    row.Text(3, text, sizeof text);
    cityPicture = _PiwCityDB.GetLayout(text, table.GetPath(), line);
    row.Text(4, text, sizeof text);
    // The table value is kept beside the current one, here and for culture, manpower, income,
    // terrain, mine, goods and the native maximum, so that GetScript can tell what the game
    // changed.
    religion = tableReligion = TableReligion(text);
    row.Text(5, text, sizeof text);
    culture = tableCulture = CGXCulture::Which(text);
    // Read to step over the columns; the values are dropped.
    row.Int(6);
    row.Int(7);
    climate = row.Int(8);
    ice = row.Int(9);
    stormy = row.Int(10);
    row.Int(11);
    manpower = tableManpower = row.Int(12);
    income = tableIncome = row.Int(13);
    terrain = tableTerrain = row.Int(14);
    demarcationA = row.Int(15) == 1;
    demarcationB = row.Int(16) == 1;
    row.Int(17);
    row.Int(18);
    mine = tableMine = row.Int(19);
    row.Text(20, text, sizeof text);
    {
        const int type = CGoods::GetType(text);
        CGoods* g = _Goods.Get(type);
        // Goods without an entry of their own become type 0. tableGoodsType then takes the type
        // actually used, so the replacement does not show up as a change in a saved game.
        if (!g)
            g = _Goods.Get(0);
        if (!g)
            _AssertRelease("FATAL ERROR: Unknown goods '%s' in %s\n", text, GetName());
        goods = g;
        tableGoodsType = g->type;
    }
    row.Int(21);
    tivBase = row.Int(22);
    wilderness = row.Int(23);
    maxNatives = natives = tableMaxNatives = row.Int(24);
    ferocity = row.Float(25);
    efficiency = row.Float(26);
    negotiation = row.Int(27);
    tolerance = row.Int(28);

    const CPoint centre = CGameMap::GetCenterPoint(rowId);
    auto pair = [&row, &centre](int column, int32_t& x, int32_t& y, bool centred) {
        x = row.Coordinate(column);
        y = row.Coordinate(column + 1);
        // A cell pair of 0, 0 means no place given, and the province's centre stands in for it. If
        // one of the two is not 0, as in 0, 500, the pair is taken as written.
        if (centred && x == 0 && y == 0) {
            x = centre.x;
            y = centre.y;
        }
    };
    int32_t placeX = 0, placeY = 0;
    pair(29, cityX, cityY, true);
    pair(31, placeX, placeY, true);
    // Goes through the setter, as the port does below, so that the map learns its sorted places no
    // longer hold.
    SetUnitPoint(placeX, placeY);
    // Not centred: a port place of 0, 0 stays 0, 0 instead of moving to the middle of the
    // province.
    pair(33, placeX, placeY, false);
    SetPortPoint(placeX, placeY);
    pair(35, constructionX, constructionY, true);
    iceSprite->MoveTo(centre.x, centre.y);
    stormSprite->MoveTo(centre.x, centre.y);
    portSeaZone = row.ProvinceId(37);

    // Columns 38 to 49 hold four groups of x, y and picture number; group 1 is columns 41, 42 and
    // 43. All are read before anything is made, so that the array gets exactly as many sprites as
    // there are groups with an x of 0 or more.
    int pictures[kTerrainPictures][3];
    int present = 0;
    for (int k = 0; k < kTerrainPictures; ++k) {
        for (int j = 0; j < 3; ++j)
            pictures[k][j] = j < 2 ? row.Coordinate(38 + 3 * k + j) : row.Int(38 + 3 * k + j);
        if (pictures[k][0] >= 0)
            ++present;
    }
    // The slot is filled again in each game, so the last game's pictures go first.
    delete[] terrainSprites;
    terrainSprites = present ? new CTerrainSprite[present] : nullptr;
    terrainSpriteCount = present;
    for (int k = 0, n = 0; k < kTerrainPictures; ++k) {
        if (pictures[k][0] < 0)
            continue;
        CTerrainSprite& s = terrainSprites[n++];
        // Needs the terrain read from column 14 above.
        s.SetType(terrain, pictures[k][2]);
        s.MoveTo(pictures[k][0], pictures[k][1]);
        s.SetDestinationImage(CVideo::pBackBuffer);
        s.SetLocalPalette(CPalette::FindPalette("landscape_palette.bmp"));
        s.SetClippingArea(CGameMapBase::MapWindow.left, CGameMapBase::MapWindow.top,
                          CGameMapBase::MapWindow.right, CGameMapBase::MapWindow.bottom);
    }

    row.Text(50, text, sizeof text);
    area = WhichArea(text);
    row.Text(51, text, sizeof text);
    region = WhichRegion(text);
    row.Text(52, text, sizeof text);
    continent = WhichContinent(text);
    // The lists only grow here; InitProvinces resets them before the first row, otherwise a second
    // game would list each province twice.
    _Areas[area].Append(this);
    _Region[region].Append(this);
    _Continent[continent].Append(this);

    row.Text(53, text, sizeof text);
    delete[] cityName;
    // "#N/A" in the cell means no city name, and the province's name from column 2 is used.
    cityName = CopyOf(strcasecmp(text, "#N/A") == 0 ? GetName() : text);
    for (int k = 0; k < 3; ++k)
        linkedRivers[k] = row.ProvinceId(54 + k);
    // Columns after 56 are ignored, but the reader must stand at the start of the next row when
    // the next slot is filled.
    if (!table.LastFieldEndedRow())
        table.skip_rows(1);
    SetNumOfNatives(natives);
    return 1;
}

// ------------------------------------------------------------ the slots

void CGameMapProvince::EnsureProvinces()
{
    // Calling it again does nothing once the slots exist, so each new game can do so.
    if (!Province)
        CGameMap::Init();
}

// The order matters: goods and empty area lists before the rows, the area neighbours after all
// rows have joined their areas, and the straits after the adjacency table, since they add to the
// lists it loads.
int CGameMapProvince::InitProvinces()
{
    EnsureProvinces();
    // Tells those who keep results worked out from the map that the slots are being filled anew.
    ++generation;
    CProvince::_Goods.ReadDB();
    CGXAreaDB::Reset();
    // The table object is made for the first game and reused with a fresh stream in later ones.
    if (!CProvince::DataBase)
        CProvince::DataBase = new CExcelParse("DB/province.csv");
    else
        CProvince::DataBase->ChangeStream("DB/province.csv");
    CExcelParse& table = *CProvince::DataBase;
    if (!table.IsOpen())
        _AssertRelease("The province table DB/province.csv is missing");
    table.Reset();
    // The first line is not a province row.
    table.skip_rows(1);

    CGoods* nothing = CProvince::_Goods.Get(0);
    // Gives every game slot valid goods, so that those the table skips or never reaches do not
    // keep a null pointer from ShutDownProvinces.
    for (int n = 0; n < kSaved; ++n)
        Province[n].goods = nothing;

    int n = 0;
    for (; n < kSaved; ++n) {
        CProvince& p = Province[n];
        p.ResetGameState();
        p.id = n;
        // The end marker leaves this slot reset but without a row, so its identity is made here.
        // With the marker met at slot 1500, the loop below resets 1501 to 2019; a table without
        // one fills all 2020 slots and leaves that loop nothing to do.
        if (p.ReadProvince(table) == 0) {
            p.Create(kIdTypeProvince, static_cast<unsigned long>(n));
            break;
        }
    }
    // Slots the table did not reach start from their reset state, never from
    // the last game's.
    for (int k = n + 1; k < kSaved; ++k) {
        CProvince& p = Province[k];
        p.ResetGameState();
        delete[] p.terrainSprites;
        p.terrainSprites = nullptr;
        p.SetName("");
    }
    for (int k = 0; k < kSaved; ++k) {
        CProvince& p = Province[k];
        p.id = k;
        // ReadProvince creates the identity from the row's id, which can differ from the slot
        // number, and skipped rows create none. Afterwards id and identity both equal the index.
        if (p.GetID().number != static_cast<uint32_t>(k) || p.GetID().type != kIdTypeProvince)
            p.Create(kIdTypeProvince, static_cast<unsigned long>(k));
    }

    CGXAreaDB::CalculateNeighbors();

    Province[0].knownToPlayer = 0;
    Province[0].SetTexture(0);
    Province[0].SetViewable(false);
    static const int kTextures[4] = {24, 25, 24, 25};
    // The extra slots 2020 to 2023 have no table row. The first two are viewable with textures 24
    // and 25, the last two hidden with the same textures plus the hidden bit, 56 and 57.
    for (int k = 0; k < 4; ++k) {
        CProvince& p = Province[kSaved + k];
        p.InitData();
        p.goods = nothing;
        p.id = kSaved + k;
        p.SetTexture(kTextures[k]);
        p.SetViewable(k < 2);
        p.Create(kIdTypeProvince, static_cast<unsigned long>(kSaved + k));
    }

    LoadAdjacencyTable("Map/adjacent.tbl");
    CProvince::InitStraits();
    return 1;
}

// The slots outlive the game, so what they point to must be cleared once the goods are deleted;
// InitProvinces sets the goods again.
void CGameMapProvince::ShutDownProvinces()
{
    CProvince::_Goods.ShutDown();
    CGXAreaDB::Reset();
    ClearStraits();
    if (Province)
        for (int k = 0; k < kProvinces; ++k)
            Province[k].goods = nullptr;  // the goods are gone
}

// ------------------------------------------------------------ installation

namespace {

int ReadProvinceRecord(CGXParser& parser, int provinceId)
{
    // Records may name 0 to 2019. The extra slots 2020 to 2023 are refused here, although
    // FindProvince does answer for them.
    if (!CProvince::IsMapProvince(provinceId) && provinceId != 0)
        parser.ParseError("illegal province id");
    if (!CGameMapProvince::Province)
        parser.ParseError("Province : no province array");
    return CProvince::GetProvince(provinceId)->ParseFields(parser);
}

CIdentity* FindProvince(uint32_t number)
{
    // The number is unsigned, so a negative id cast to it becomes huge and fails the same upper
    // test. Before the map is built every lookup answers null.
    if (!CGameMapProvince::Province || number >= static_cast<uint32_t>(CGameMapProvince::kProvinces))
        return nullptr;
    return CProvince::GetProvince(static_cast<int>(number));
}

}  // namespace

// Has to run before the session reads a province record or looks up a province identity; both
// functions cope with the slots not being made yet.
void InstallProvinceReaders()
{
    gParserHooks.ReadProvince = ReadProvinceRecord;
    SessionHooks::SetProvinceLookup(FindProvince);
}
