// The map position editor: a development tool of the local player that
// places, province by province, the points where the map draws a city, an
// army stack, a port anchor and a manufactory, and up to four terrain
// decorations, and writes them to "positions.csv" after every placing click.
// It changes the world freely (every unowned land province becomes the
// player's, with a city and an army; every sea a fleet), so the game it runs
// in is of no use beyond the table.
//
// Compiled only with VT2_POS_EDITOR, and then running only when the
// environment variable VT2_POS_EDITOR is set (and never in a network game):
// the test tree builds it, the game's build never does.
#ifdef VT2_POS_EDITOR

#include "windows/Player.h"
#include "windows/PositionTable.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Elements/GamePaths.h"
#include "Elements/Logging.h"
#include "graphics/Palette.h"
#include "interface/ButtonDB.h"
#include "interface/Interface.h"
#include "map/GameMap.h"
#include "military/UnitList.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Identity.h"
#include "session/SafeFile.h"
#include "sprites/DisplayList.h"
#include "sprites/GameMapBase.h"
#include "sprites/SpriteWorld.h"
#include "sprites/Terrain.h"
#include "world/City.h"
#include "world/Fortress.h"
#include "world/GameMap.h"
#include "world/Province.h"

HX_FILE_LOGGER(gLog);

namespace {

using PositionTable::Row;

constexpr int kLandTerrains = 5;    // terrain types below are land
constexpr int kRiverTerrain = 6;    // a sea type that gets no fleet
constexpr int kLightNormal = 15;
constexpr int kLightPortSea = 24;
constexpr int kAnchorLayer = 2200;
constexpr int kMapUnitLayer = 0x1;
constexpr int kMapExtraLayer = 0x8000;
constexpr int kEditorCityPopulation = 999999;
constexpr int kEditorFacility = 4;
constexpr int kButtonColumnX = 100;
constexpr int kButtonGap = 60;
constexpr const char* kAnchorPicture = "GFX/Landscape/anchor.bmp";
constexpr const char* kDamagedCopy = "positions.csv.damaged";

// The tool buttons top to bottom.
constexpr int kColumn[] = {BUTTON_EDITOR_CITY, BUTTON_EDITOR_MANUFACTORY, BUTTON_EDITOR_UNIT,
                           BUTTON_EDITOR_PORT, BUTTON_EDITOR_TERRAIN, BUTTON_EDITOR_DELETE};

bool IsLand(const CProvince& p) { return p.terrain < kLandTerrains; }

// The decorations of the editor: four per province, those past the count
// at (-100, -100). The province table gives a province as many as it uses.
void GiveFourDecorations(CProvince& p)
{
    auto* four = new CTerrainSprite[PositionTable::kDecorations];
    for (int k = 0; k < PositionTable::kDecorations; ++k) {
        CTerrainSprite& s = four[k];
        if (k < p.terrainSpriteCount && p.terrainSprites) {
            CTerrainSprite& old = p.terrainSprites[k];
            s.SetType(p.terrain, old.variant);
            const CPoint at = old.GetPosition();
            s.MoveTo(at.x, at.y);
        } else {
            s.MoveTo(PositionTable::kUnusedDecoration, PositionTable::kUnusedDecoration);
        }
        s.SetDestinationImage(CVideo::pBackBuffer);
        s.SetLocalPalette(CPalette::FindPalette("landscape_palette.bmp"));
        s.SetClippingArea(CGameMapBase::MapWindow.left, CGameMapBase::MapWindow.top, CGameMapBase::MapWindow.right,
                          CGameMapBase::MapWindow.bottom);
    }
    const int count = p.terrainSprites ? p.terrainSpriteCount : 0;
    delete[] p.terrainSprites;
    p.terrainSprites = four;
    p.terrainSpriteCount = count;
}

void ApplyRow(CProvince& p, const Row& row, std::vector<int32_t>& unload)
{
    using namespace PositionTable;
    p.cityX = row[kCityX];
    p.cityY = row[kCityY];
    p.SetUnitPoint(row[kArmyX], row[kArmyY]);
    p.SetPortPoint(row[kPortX], row[kPortY]);
    p.constructionX = row[kManufactoryX];
    p.constructionY = row[kManufactoryY];
    unload[2 * static_cast<size_t>(p.id)] = row[kUnloadX];
    unload[2 * static_cast<size_t>(p.id) + 1] = row[kUnloadY];
    p.terrainSpriteCount = DecorationCount(row);
    for (int k = 0; k < kDecorations; ++k) {
        CTerrainSprite& s = p.terrainSprites[k];
        s.MoveTo(row[DecorationX(k)], row[DecorationY(k)]);
        // Only a decoration in use has a checked variant with a picture.
        if (row[DecorationX(k)] != kUnusedDecoration)
            s.SetType(p.terrain, row[DecorationVariant(k)]);
        s.variant = row[DecorationVariant(k)];
    }
}

Row RowOf(const CProvince& p, const std::vector<int32_t>& unload)
{
    using namespace PositionTable;
    Row row{};
    row[kId] = p.id;
    row[kCityX] = p.cityX;
    row[kCityY] = p.cityY;
    row[kArmyX] = p.unitX;
    row[kArmyY] = p.unitY;
    row[kPortX] = p.portX;
    row[kPortY] = p.portY;
    row[kManufactoryX] = p.constructionX;
    row[kManufactoryY] = p.constructionY;
    row[kUnloadX] = unload[2 * static_cast<size_t>(p.id)];
    row[kUnloadY] = unload[2 * static_cast<size_t>(p.id) + 1];
    for (int k = 0; k < kDecorations; ++k) {
        if (p.terrainSprites) {
            const CPoint at = p.terrainSprites[k].GetPosition();
            row[DecorationX(k)] = at.x;
            row[DecorationY(k)] = at.y;
            row[DecorationVariant(k)] = p.terrainSprites[k].variant;
        } else {
            row[DecorationX(k)] = kUnusedDecoration;
            row[DecorationY(k)] = kUnusedDecoration;
        }
    }
    return row;
}

// A city of the province's owner where there is none, as the editor wants
// every place to show one: the largest size, a finished refinery, one tick.
void PutCity(CGXCountry& owner, CProvince& p)
{
    if (p.city)
        return;
    auto* city = new CGXCity;
    owner.m_cities.Append(city);
    city->SetPopulation(static_cast<float>(kEditorCityPopulation));
    city->SetInProvince(p.id);
    city->SetName(p.GetName());
    city->StartBuildFacility(kEditorFacility);
    city->FinishBuildFacility();
    CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
    city->Update(&tick);
}

bool IsDown(CGXButtonDB* db, int id)
{
    CGXInterfaceBaseBtn* b = db ? db->buttons[id] : nullptr;
    return b && b->isDown();
}

}  // namespace

bool CGXPlayer::PosEditorWanted()
{
    if (posEditorRequested < 0) {
        const char* on = std::getenv("VT2_POS_EDITOR");
        posEditorRequested = on && *on && std::string(on) != "0" ? 1 : 0;
    }
    return posEditorRequested == 1 && !CGXGame::IsMultiPlayer();
}

void CGXPlayer::InitPosEditor()
{
    using namespace PositionTable;
    editorTerrainVariant = 0;
    editorLastTerrainProvince = 0;
    editorPendingPort = -1;
    editorLitProvince = 0;
    editorWriteRefused = 0;
    editorUnload.assign(2 * static_cast<size_t>(kRows), 0);
    for (int id = kFirstId; id <= kLastId; ++id)
        if (CProvince* p = CProvince::GetProvince(id))
            GiveFourDecorations(*p);

    GameFileLocation where;
    if (LocateGameFile(kFileName, where)) {
        std::string text;
        if (!ReadWholeGameFile(kFileName, text, kMaxBytes)) {
            // Whatever it holds, it is not replaced by this run's table.
            gLog.error("Cannot read \"%s\" (%s): the positions stay those of the province table and the table is not "
                       "written in this run",
                       kFileName, where.fullPath.c_str());
            editorWriteRefused = 1;
        } else {
            const ReadResult read = Parse(text, where.fullPath.c_str());
            for (const std::string& problem : read.problems)
                gLog.error("%s", problem.c_str());
            for (const Row& row : read.rows)
                if (CProvince* p = CProvince::GetProvince(row[kId]))
                    ApplyRow(*p, row, editorUnload);
            // The next write replaces the file: the skipped lines are kept.
            if (!read.problems.empty()) {
                std::string why;
                if (SafeWriteUserFile(kDamagedCopy, text.data(), text.size(), &why)) {
                    gLog.error("\"%s\" had %zu damaged lines: the file as read is kept as \"%s\"", kFileName,
                               read.problems.size(), kDamagedCopy);
                } else {
                    gLog.error("\"%s\" had damaged lines and could not be kept as \"%s\" (%s): the table is not "
                               "written in this run",
                               kFileName, kDamagedCopy, why.c_str());
                    editorWriteRefused = 1;
                }
            }
        }
    }

    // Every place shows a city, a stack and, at sea, a fleet to move.
    const CGXCountryID me = GetCountryID();
    for (int id = 1; id <= kLastId; ++id) {
        CProvince* p = CProvince::GetProvince(id);
        // Slots the province table did not fill have no place on the map.
        if (!p || !p->GetName() || !*p->GetName())
            continue;
        p->SetViewable(true);
        p->SetDiscovered(me);
        if (IsLand(*p)) {
            if (!p->owner) {
                p->SetOwner(this);
                p->InitController(this);
            }
            if (p->owner)
                PutCity(*p->owner, *p);
            CreateArmy(CGXDynamicObject::GetUniqueDynamicID(), id, 1000, 0, 0);
        } else if (p->terrain != kRiverTerrain) {
            CreateFleet(CGXDynamicObject::GetUniqueDynamicID(), id, 1, 0, 0);
        }
    }
    RefreshKnowledge();

    if (buttonDB) {
        for (int id : kColumn)
            if (CGXInterfaceBaseBtn* b = buttonDB->buttons[id]) {
                b->popsUp = 0;
                b->Up();
            }
        if (CGXInterfaceBaseBtn* city = buttonDB->buttons[BUTTON_EDITOR_CITY])
            city->Down();
    }
    SwitchState(STATE_NONE);
    CGameMapBase::InvalidateMap();
}

void CGXPlayer::WritePositionTable()
{
    using namespace PositionTable;
    if (editorWriteRefused)
        return;
    std::vector<Row> rows(kRows);
    for (int id = kFirstId; id <= kLastId; ++id) {
        Row& row = rows[static_cast<size_t>(id)];
        if (const CProvince* p = CProvince::GetProvince(id)) {
            row = RowOf(*p, editorUnload);
        } else {
            for (int k = 0; k < kDecorations; ++k)
                row[DecorationX(k)] = row[DecorationY(k)] = kUnusedDecoration;
        }
    }
    const std::string text = Format(rows);
    std::string why;
    // Into the user folder, through a temporary file: a failed write leaves
    // the last table as it was.
    if (!SafeWriteUserFile(kFileName, text.data(), text.size(), &why))
        gLog.error("Cannot write \"%s\": %s", kFileName, why.c_str());
}

void CGXPlayer::ShutPosEditor()
{
    for (CSpriteWorld*& anchor : editorAnchors) {
        if (!anchor)
            continue;
        if (gpDisplayList)
            gpDisplayList->RemoveThis(anchor);
        delete anchor;
        anchor = nullptr;
    }
    editorAnchors.clear();
}

int CGXPlayer::Editor(CGXEvent* e)
{
    using namespace PositionTable;
    if (!e)
        return 0;
    const int type = static_cast<int>(e->GetType());
    if (type == _CGXEVT_GAME_STARTED_) {
        InitPosEditor();
        editorStarted = 1;
        return 0;
    }
    if (!editorStarted)
        return 0;

    if (buttonDB) {
        int y = kButtonGap;
        if (gpInterface && gpInterface->sideHeader)
            y = gpInterface->sideHeader->GetPosition().y + gpInterface->sideHeader->GetHeight() + 10;
        else
            y = 10;
        for (int id : kColumn) {
            if (CGXInterfaceBaseBtn* b = buttonDB->buttons[id]) {
                b->SetShowPos(CPoint(kButtonColumnX, y));
                b->Show();
            }
            y += kButtonGap;
        }
    }

    const bool input = type == _CGXEVT_KEYUP_ || type == _CGXEVT_MOUSELBUP_ || type == _CGXEVT_MOUSERBUP_;
    const auto* data = input && e->GetDataSize() >= sizeof(CGXInputEventData)
                           ? static_cast<const CGXInputEventData*>(e->GetEventData())
                           : nullptr;
    if (!data)
        return 0;

    if (type == _CGXEVT_KEYUP_) {
        switch (data->key) {
        case '!':
            CGameMapBase::MapMode.flags |= kMapUnitLayer;
            break;
        case '"':
            CGameMapBase::MapMode.flags &= ~kMapUnitLayer;
            break;
        case '%':
            CGameMapBase::MapMode.flags |= kMapExtraLayer;
            break;
        case '&':
            CGameMapBase::MapMode.flags &= ~kMapExtraLayer;
            break;
        case '*':
            CGameMapBase::ZoomOut();
            break;
        case '/':
            CGameMapBase::ZoomIn();
            break;
        default:
            if (data->key >= '1' && data->key <= '8')
                editorTerrainVariant = data->key - '1';
            break;
        }
        CGameMapBase::InvalidateMap();
        return 0;
    }

    // The side bar covers the map: a click there places nothing.
    if (IsOverSideBar(CPoint(data->x, data->y)))
        return 0;
    const CPoint at = CGameMapBase::ScreenToWorld(CPoint(data->x, data->y));
    const int id = CGameMap::GetId(at);
    CProvince* p = id >= kFirstId && id <= kLastId ? CProvince::GetProvince(id) : nullptr;

    if (type == _CGXEVT_MOUSERBUP_) {
        // Nudges the last decoration of the last terrain province; the table
        // is written by the next placing click.
        if (p && id == editorLastTerrainProvince && IsDown(buttonDB, BUTTON_EDITOR_TERRAIN) &&
            p->terrainSpriteCount > 0 && p->terrainSprites) {
            CTerrainSprite& s = p->terrainSprites[p->terrainSpriteCount - 1];
            s.SetType(p->terrain, editorTerrainVariant);
            s.variant = editorTerrainVariant;
            s.MoveTo(at.x, at.y);
            CGameMapBase::InvalidateMap();
        }
        return 0;
    }

    // A left-button release: every tool that is down places its point.
    if (!p)
        return 0;
    if (IsDown(buttonDB, BUTTON_EDITOR_CITY) && IsLand(*p)) {
        if (p->city && p->city->sprite)
            p->city->sprite->MoveTo(at.x, at.y);
        p->cityX = at.x;
        p->cityY = at.y;
    }
    if (IsDown(buttonDB, BUTTON_EDITOR_MANUFACTORY) && IsLand(*p)) {
        if (p->city && p->city->sprite)
            p->city->sprite->MoveTo(at.x, at.y);
        p->constructionX = at.x;
        p->constructionY = at.y;
    }
    if (IsDown(buttonDB, BUTTON_EDITOR_UNIT)) {
        p->SetUnitPoint(at.x, at.y);
    }
    if (IsDown(buttonDB, BUTTON_EDITOR_PORT)) {
        CProvince* pending = editorPendingPort >= 0 ? CProvince::GetProvince(editorPendingPort) : nullptr;
        if (!pending || IsLand(*p)) {
            // The first click: the land province whose anchor is placed next.
            if (CProvince* lit = editorLitProvince > 0 ? CProvince::GetProvince(editorLitProvince) : nullptr)
                lit->SetLight(kLightNormal);
            editorLitProvince = 0;
            editorPendingPort = -1;
            CProvince* sea = IsLand(*p) && p->portSeaZone > 0 ? CProvince::GetProvince(p->portSeaZone) : nullptr;
            if (sea) {
                editorPendingPort = id;
                // Selecting recolours the map, lights included: first.
                if (gpMap)
                    gpMap->Select(sea->id);
                sea->SetLight(kLightPortSea);
                editorLitProvince = sea->id;
            }
        } else {
            if (CProvince* lit = editorLitProvince > 0 ? CProvince::GetProvince(editorLitProvince) : nullptr)
                lit->SetLight(kLightNormal);
            editorLitProvince = 0;
            const size_t slot = static_cast<size_t>(pending->id);
            if (editorAnchors.size() < static_cast<size_t>(kRows))
                editorAnchors.resize(static_cast<size_t>(kRows), nullptr);
            CSpriteWorld*& anchor = editorAnchors[slot];
            if (!anchor) {
                anchor = new CSpriteWorld(kAnchorPicture);
                if (gpDisplayList)
                    gpDisplayList->Add(anchor, kAnchorLayer, kDrawPassMap);
            }
            anchor->MoveTo(at.x, at.y);
            if (pending->port)
                pending->port->MoveTo(at.x, at.y);
            pending->SetPortPoint(at.x, at.y);
            editorPendingPort = -1;
        }
        CGameMapBase::InvalidateMap();
    }
    if (IsDown(buttonDB, BUTTON_EDITOR_TERRAIN) && p->terrainSprites) {
        editorLastTerrainProvince = id;
        if (p->terrainSpriteCount < kDecorations) {
            CTerrainSprite& s = p->terrainSprites[p->terrainSpriteCount];
            s.SetType(p->terrain, editorTerrainVariant);
            s.variant = editorTerrainVariant;
            s.MoveTo(at.x, at.y);
            ++p->terrainSpriteCount;
        }
    }
    if (IsDown(buttonDB, BUTTON_EDITOR_DELETE) && p->terrainSprites && p->terrainSpriteCount > 0) {
        --p->terrainSpriteCount;
        CTerrainSprite& s = p->terrainSprites[p->terrainSpriteCount];
        s.variant = 0;
        s.MoveTo(kUnusedDecoration, kUnusedDecoration);
    }
    WritePositionTable();
    CGameMapBase::InvalidateMap();
    return 3;
}

#endif  // VT2_POS_EDITOR
