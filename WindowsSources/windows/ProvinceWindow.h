// CProvinceWindow: the side-bar window of one of the player's own provinces
// (or of a province nobody controls), drawn as a small town: a landscape by
// terrain, winter and looting, a coast strip for a port, houses that grow
// with the city, trees, natives, blockade and siege marks and the town's
// buildings, which are interface buttons: fortress, church (or the trading
// post), port, barracks, bailiff, city rights, courthouse and manufactory.
// Above the town: the yearly income, the trade value, the trade good and
// the shields of the owner and of a controller that differs. The buildings
// open the purchase windows and ask for the costly works; the manufactory
// opens a panel of its five kinds.
//
// The window shows the map's selected province; the positions of the
// buildings come from the province's town layout (CPiwCity). The window's
// picture with its town changes seldom and costs a score of sprite draws:
// it is kept as drawn and copied while every draw of it would read the same
// sprites, frames, places, lights and pictures over the same pixels; where
// the window's picture is opaque, the cells nothing wrote over since the
// last draw hold the copy already and are left as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Point.h"
#include "graphics/Rect.h"
#include "interface/InformationWindow.h"
#include "interface/KeptPictures.h"

class CGXBtn;
class CGXCancelButton;
class CGXCountry;
class CGXInterfaceBaseBtn;
class CFont;
class CImage;
class CPalette;
class CProvince;
class CSprite;
struct CPiwEntry;

class CProvinceWindow : public CInformationWindow {
public:
    // The town styles, each with its picture folder and palette.
    static constexpr int kStyles = 8;
    static const char* const _PathNames[kStyles];
    static const char* const _PaletteNames[kStyles];
    static constexpr int kTrees = 15;
    static constexpr int kFacilityKinds = 5;
    static constexpr int kTextSize = 2048;
    static constexpr int kIncomeTextSize = 4096;

    explicit CProvinceWindow(CGXPlayer* owner);
    ~CProvinceWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;
    virtual void ShowShield(CGXCountry* country, const CPoint& at);

    void EnableButtons();
    bool ShouldShow(int buttonId) const;
    void ShowNative(int x, int y);
    int GetFlavor() const;

    // The pieces the rules read, open to the tests.
    // The natives picture's frame for a native type.
    static int NativeFrame(int nativeType);
    // The word of a natives aggressiveness ("CWNNONE" ... "CWNEHIGH").
    static const char* AggressivenessKey(int aggressiveness);
    // The church's frame for the city of a province.
    static int ChurchFrame(const CProvince& province);
    // The frame of house kind 1..4 at a city picture level.
    static int HouseFrame(int kind, int level);
    // The manufactory button's frame for a built kind.
    static int ManufactoryFrame(int kind);
    // The manufactory panel's row (1..5) under a point relative to the
    // panel; 0 between and outside the rows.
    static int PanelRowAt(int dx, int dy);
    CProvince* Province() const;

    // The window's picture and its town are painted once and copied at the
    // next frames while nothing they are drawn from has changed; this
    // paints them anew at the next Draw.
    void ForgetTown() { townKey.clear(); }
    // How many times Draw painted the town rather than copied it.
    int TownPaints() const { return townPaints; }
    // The cells of the town the last Draw left as they were, the copy
    // standing there already.
    int TownKeptCells() const { return townKept; }

    CSprite* houses[kStyles][4] = {};
    CSprite* trees[kTrees] = {};
    CSprite* natives = nullptr;
    CSprite* builtFortress = nullptr;
    CSprite* blockade = nullptr;
    CSprite* siege = nullptr;
    CSprite* shield = nullptr;
    CSprite* smallShield = nullptr;
    CSprite* crest = nullptr;
    CSprite* goods = nullptr;
    CSprite* pulse = nullptr;
    CSprite* banner = nullptr;
    CSprite* emptyBox = nullptr;
    CSprite* lockRight = nullptr;
    CSprite* lockLeft = nullptr;
    CSprite* panel = nullptr;
    CGXBtn* facilityButtons[kFacilityKinds] = {};
    CGXCancelButton* cancelButton = nullptr;
    int32_t panelOpen = 0;
    int32_t panelRow = 1;
    int32_t style = 0;
    char text[kTextSize] = {};
    char incomeText[kIncomeTextSize] = {};

private:
    CGXInterfaceBaseBtn* Button(int id) const;
    // The layout's entry that is a building button the window shows, with
    // its button; null otherwise.
    CGXInterfaceBaseBtn* EntryButton(const CPiwEntry& entry, const CProvince& p) const;
    // One picture of the town: a sprite drawn at a screen point; a building
    // button is moved there for the draw alone.
    struct TownPlacement {
        CSprite* sprite;
        int x, y;
        bool button;
    };
    // What one draw of a sprite reads: the copy of the town stands for its
    // draws while every one of them reads the same.
    struct TownPiece {
        const CSprite* sprite = nullptr;
        const CImageNode* picture = nullptr;
        const unsigned char* pixels = nullptr;
        const CPalette* palette = nullptr;
        const void* rle = nullptr;
        const CImage* destination = nullptr;
        uint32_t name = 0;
        int type = 0, transparent = 0, width = 0, height = 0;
        int hidden = 0, light = 0, opacity = 0, scale = 0;
        CPoint at;
        CRect frame, clip;
        bool operator==(const TownPiece&) const = default;
    };
    void TownEntry(const CPiwEntry& entry, const CProvince& p, int x, int y);
    void TownTree(int number, int x, int y);
    // The window's picture, the town, the crest, the trade good and the
    // owner's shield into the back buffer, copied when the same pieces were
    // drawn over the same pixels last time.
    void DrawTown(const CProvince& p, const CPoint& at);
    static TownPiece PieceOf(const CSprite& sprite, CPoint position);
    void FindSeeThrough(const CImage* back);
    char* ButtonInstant(int id, const CProvince& p);
    char* ButtonDelayed(int id, const CProvince& p);
    char* IncomeInstant(const CProvince& p);
    char* IncomeDelayed(const CProvince& p);
    char* PanelInstant();
    char* PanelDelayed();
    // What the pointer is over: the instant rollover names it and the
    // delayed one explains it, so both ask this one question.
    struct RolloverTarget {
        enum Kind { kNothing, kPanel, kIncome, kTrade, kCrest, kNatives, kButton } kind = kNothing;
        int button = 0;
    };
    RolloverTarget RolloverAt(int x, int y, const CProvince& p);
    int SafeManufactories() const;
    CFont* bold = nullptr;
    CFont* plain = nullptr;
    int32_t shownShield = -1;
    std::vector<TownPlacement> placements;
    std::vector<TownPiece> pieces, townKey;
    // The back buffer's rectangle the town covers, what it held before the
    // town was painted and what the town left there.
    CRect townRect;
    std::vector<uint16_t> townUnder, townPixels;
    std::vector<int> townSeeThrough;
    uint32_t townKeyColour = 0;
    int townPaints = 0;
    int townKept = 0;
    // What was written over the town since its last draw, from the side
    // bar's watch of the back buffer.
    CKeptPictures::Reader townReader;
    std::vector<uint64_t> townWritten;
};
