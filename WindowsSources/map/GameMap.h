// CGameMapView: the world map object reached through gpMap. It owns the
// map window's surface and its dirty blocks, the block decoder and the
// unexplored-area grid, answers the province questions of the lower layers
// (through CGameMap's hooks, installed by Install), picks and selects
// provinces, scrolls on the tick and on the arrow keys, and re-applies the
// colour mode on month changes.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/DrawnArea.h"
#include "graphics/Sprite.h"
#include "sprites/GameMapBase.h"
#include "map/Incognita.h"
#include "map/MapCodec.h"
#include "map/MapColors.h"
#include "session/Identity.h"
#include "world/GameMap.h"

class CGXInputEvent;
class CMiniMap;
class CPalette;

class CGameMapView;
extern CGameMapView* gpMap;

class CGameMapView : public CDrawable, public CGameMapBase, public CGameMapCodec {
public:
    // The arrow keys' pushes for the next tick: a push carries the mouse far
    // past the window's edge. The middle button's drag is CInput's
    // (_isMiddle, _MiddleRel).
    static inline CPoint ScrollPush;
    // Arrow keys pressed while a push waits for its tick (three keys within
    // one slow frame): each waits for a tick of its own, so that every press
    // moves the view once, as it does on a fast machine.
    static constexpr int kWaitingPushes = 16;
    static inline CPoint WaitingPushes[kWaitingPushes];
    static inline int WaitingCount = 0;

    // Builds the bases, publishes gpMap and chooses the window.
    CGameMapView();
    ~CGameMapView() override;
    CGameMapView(const CGameMapView&) = delete;
    CGameMapView& operator=(const CGameMapView&) = delete;

    // Installs the map's answers to the lower layers: CGameMap's hooks, the
    // game's TotalMapRefresh, the message display's centring and the map's
    // routing receiver.
    static void Install();
    static void Uninstall();
    // gpMap's HandleInput, for the interface's map input
    // (InterfaceHooks::SetMapInput); the start-up sequence also enters gpMap
    // as the interface's map drawable (InterfaceHooks::SetMapDrawable).
    static int HandleInputHook(CGXInputEvent* event) { return gpMap ? gpMap->HandleInput(event) : 0; }

    // The map window from the back buffer, its surface and dirty blocks.
    void InitWindow();
    // The same for a given window (whole blocks), e.g. a window of its own
    // for a picture of the map.
    void UseWindow(CRect window);
    void Resize();

    // Loads the province slots, the decoder's tables and the unexplored
    // grid, and the terrain symbols when "Map/tiles.bmp" exists. Answers 1.
    int Init();
    void ShutDown();

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType pass) override;
    // Never consumes input: the arrow keys' key-ups push the next tick's
    // scroll, R rebuilds the colours.
    int HandleInput(CGXInputEvent* event);

    // The edge test of the tick's scroll for a mouse position, without the
    // arrow keys' pushes and the tutorial's count: a block toward every edge
    // the point touches. Answers 1.
    int Scroll(int mx, int my);
    // The whole window is repainted at the next frame; the rectangle is not
    // used.
    static void InvalidateMapRegion(CRect) { InvalidateMap(); }

    // The province at a world point at the current zoom (0 off the world).
    int GetId(int x, int y);
    int GetId(CPoint p) { return GetId(p.x, p.y); }
    int SelectProvince(int sx, int sy);
    int Select(int id);
    void UnSelectProvince();
    static CPoint GetCenterPoint(int id);
    // Centres the view on a province's centre point and redraws the map (the
    // message boxes' and the log's "go there"); an id off the map does
    // nothing.
    static void CenterOn(int id);
    bool IsProvinceShown(int id);
    // The same once the focus is applied (the frame's province walks).
    bool IsProvinceShownAtFocus(int id);

    // Colours every province for the mode as seen by the country (a country
    // or mode outside the tables is refused), sets the mode's flag word and
    // repaints (map/MapModes.cpp).
    static void SetColorCoding(CGXCountryID country, int mode);
    // Fills the colour table from the ramps of `control` in the display's
    // pixel format and repaints (map/MapColors.cpp).
    static void RecalcColors();
    static inline ColorSet control;

    // What the modes ask of the countries' plans (MapModeQuestions, kept
    // with CGameMap where the countries answer them).
    using ModeQuestions = MapModeQuestions;
    static inline ModeQuestions& Questions = CGameMap::questions;

    // --- drawing (map/MapDraw.cpp) ---------------------------------------
    // The one place where pass 3 draws the minimap and its view frame.
    static inline void (*MiniMapDraw)(int focusX, int focusY, int zoom, CRect* window) = nullptr;
    void DrawMap(CPoint world, CRect area);
    void ScrollDraw(CRect* window, CImage* surface, int dx, int dy);
    int BlockIncognita(int sx, int sy, int x, int y);
    // The signed shortest difference a - b around the world (the direct one
    // on ties).
    static int Distance(int a, int b);
    // The terrain symbols (null without "Map/tiles.bmp"), their palette and
    // the tile of every zoom-0 block, column-major.
    static inline CSprite* Tiles = nullptr;
    static inline CPalette* Palette = nullptr;
    static inline std::vector<uint16_t> MapIndex;
    // Reads "Map/index.tbl" (134976 entries); a missing or short index is an
    // error naming it.
    static void LoadMapIndex(const char* path = "Map/index.tbl");
    // Every entry of the index names a tile of the sheet; one that does not
    // is an error naming the file.
    static void CheckMapIndex(int tileColumns, int tileRows, const char* path = "Map/index.tbl");

    // Discovery and the unexplored-area fade.
    int InitIncognita();
    void Reveal(CGXCountryID country, int id);
    void RevealAndRefresh(CGXCountryID country, int id);
    void RefreshIncognita(int id);
    void TotalMapRefresh(CGXCountryID country);

    CIncognita& GetIncognita() { return Incognita; }

    // Minimap: made over the unexplored-area grid when the map loads
    // (MiniMap.cpp); composed again whenever the grid changes.
    static inline CMiniMap* MiniMap = nullptr;
    static CPoint WorldToMinimap(int x, int y);
    static CPoint MinimapToWorld(int x, int y);
    static void InvalidateMiniMap();
    static void InstallMiniMap(bool on = true);
    static void CreateMiniMap(const unsigned char* grid);
    static void DeleteMiniMap();

    // Terrain sprites: every province named in "Map/SpriteDB.csv" gets its
    // decorations from the table's rows (MapSprites.cpp); the start-up does
    // not call it. SpriteDBSize counts the table's rows. Answers 1.
    static int InitSprites();
    static inline int32_t SpriteDBSize = 0;

    static inline std::vector<int32_t> InvalidBlock;
    static inline int32_t InvalidBlockWidth = 0;
    static inline int32_t InvalidBlockHeight = 0;
    static inline int32_t InvalidBlockSize = 0;

    // The map surface into the back buffer (the copy pass). Where neither
    // the surface nor its place changed since the last copy, only the cells
    // of the back buffer drawn over since then are copied again; anything
    // else copies it whole. The counts are the copies of each kind.
    void CopySurfaceToBackBuffer();
    int WholeCopies() const { return m_wholeCopies; }
    int PartCopies() const { return m_partCopies; }
    // The copies made beside a scroll's paint (a subset of the two above).
    int CopiesBesidePaint() const { return m_copiesBesidePaint; }
    // The ids, ascending, of the provinces the frame's walks draw for the
    // view as it is now (the focus applied).
    const std::vector<int32_t>& ShownProvinces()
    {
        RefreshShownProvinces();
        return m_shownIds;
    }

private:
    void TickScroll();
    void PaintBlock(int x, int y, int sx, int sy, unsigned char* pixels, int pitch);
    // The world position drawn last (pass 3).
    int32_t m_drawnX = 0;
    int32_t m_drawnY = 0;

    CIncognita Incognita;
    bool m_loaded = false;

    // Which provinces the frame's walks draw, kept for the view it was found
    // for: the copy and moving passes of a frame, and every frame of a still
    // view, ask the same of the same boxes.
    struct ShownView {
        int32_t worldX = 0, worldY = 0, zoom = 0, left = 0, top = 0, width = 0, height = 0;
        const void* provinces = nullptr;
        bool operator==(const ShownView&) const = default;
    };
    void RefreshShownProvinces();
    // The ids shown, ascending: the walks go through these alone.
    std::vector<int32_t> m_shownIds;
    // The provinces' boxes, each corner's coordinate in an array of its own
    // indexed by id, copied from the table whenever the shown ids are asked
    // afresh of a whole repaint or of another table: a scrolling view asks
    // every frame, and the boxes read in place lie a province record apart,
    // a cache miss each.
    std::vector<int32_t> m_boxLeft, m_boxTop, m_boxRight, m_boxBottom;
    bool m_shownKnown = false;
    ShownView m_shownView;

    // What the last copy copied: the surface, its scroll offset, the window
    // it went to and the back buffer's pixels.
    struct CopiedView {
        const void* surface = nullptr;
        int32_t scrollX = 0, scrollY = 0;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        const void* backPixels = nullptr;
        int32_t backWidth = 0, backHeight = 0, backPitch = 0;
        bool operator==(const CopiedView&) const = default;
    };
    CopiedView m_copied;
    // Written since the last copy: the back buffer (drawn over the map) and
    // the surface (any change at all).
    CDrawnArea m_backDrawn;
    CDrawnArea m_surfaceDrawn;
    // The copy into the back buffer, made where the frame needs it (what
    // the interface covers with opaque pictures is never copied).
    CDeferredCopy m_backCopy;
    // A scroll's paint of new blocks runs beside the copy (DrawMap): asked
    // for by the surface pass, and done by it.
    bool m_copyBesidePaint = false;
    bool m_copiedBesidePaint = false;
    CopiedView ViewToCopy() const;
    // Whether the last copy was of `view` and nothing was written since
    // into the surface, nor over the whole back buffer.
    bool SurfaceCopiedSince(const CopiedView& view);
    // Whether the surface pass made the frame's copy and nothing was drawn
    // since over the back buffer or into the surface; forgets it.
    bool CopiedBesidePaint();
    void CopySurfaceToBackBuffer(const CCopyBeside* beside);
    int m_wholeCopies = 0;
    int m_partCopies = 0;
    int m_copiesBesidePaint = 0;
};

extern CGameMapView* gpMap;
