/*
 * Shows units in the interface: CUnitInfoSlot is the detailed panel, CGXSelectableUnit a small
 * picture in a list. Both keep a unit's id and look the unit up again on each use, so a unit that
 * has gone makes them draw nothing and ignore the mouse. In the slot, MoveTo places the pictures,
 * Draw fills them from the unit's present state, Update handles the buttons, and the rollover
 * methods find the text for a mouse position. When the slot has a selection, strengths and leader
 * come from that list, and details of the single unit such as morale and attrition are hidden.
 */
#include "windows/UnitInfoSlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/InterfaceFont.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "nations/DomesticPolicy.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Province.h"

namespace {

constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kSmall = "GFX/fonts/arial10.bmp";
constexpr const char* kPalette = "aiw_armystripp palette.bmp";
// The number of frames in the rank picture. RankFrame returns 0 to 6, and the same value indexes
// the rank names in GetInstantRollover, so all of them must agree.
constexpr int kRankFrames = 7;

uint16_t Colour(int r, int g, int b) { return static_cast<uint16_t>(CVideo::TrueToHigh(r, g, b)); }
uint16_t White() { return Colour(255, 255, 255); }
uint16_t Gold() { return Colour(255, 189, 0); }

// Rounds up so that a small remainder still shows: 0.2 ships read as 1, while zero or less reads
// as 0.
int Up(float v) { return v > 0.0f ? static_cast<int>(std::ceil(v)) : 0; }

// The caller owns the new sprite; the slot deletes its pictures in its destructor.
CSprite* Picture(const char* file, int frames = 1)
{
    auto* s = new CSprite(file);
    if (frames > 1)
        s->SetTotalFrames(frames);
    return s;
}

// Moves the sprite before drawing it, which lets one picture be stamped at several places. The
// number frame is drawn three times this way.
void Put(CSprite* s, int x, int y, CImage* into, CGXDrawType type)
{
    if (!s || !into)
        return;
    s->SetDestinationImage(into);
    s->MoveTo(x, y);
    s->Draw(type);
}

CFont* Bold() { return InterfaceFont(kBold); }

// A font's line height for placing texts by their middle.
int Half(CFont* f) { return f ? f->GetCellHeight() / 2 : 0; }

}  // namespace

// ------------------------------------------------------------ unit picture

int CGXUnitIWImage::ArmyLevel(int landSpriteLevel) { return std::clamp(landSpriteLevel, 1, 3); }

// Without a unit or a country the picture stays as it was. Safe to call again for the same object,
// as Update does when the country's sprite level rises.
void CGXUnitIWImage::Init(CGXUnit* unit)
{
    if (!unit || !unit->GetCountry())
        return;
    if (unit->isNaval()) {
        SetBitmap("GFX/Interface/CRB/T-Navystripp.bmp");
        SetTotalFrames(3);
        // Levels 1 to 3 become frames 0 to 2. Level 5 gives 4 and is cut to 2, so a level beyond
        // the strip shows the last ship.
        SetFrame(std::clamp(unit->GetCountry()->GetNavalSpriteLevel() - 1, 0, 2));
    } else {
        char file[96];
        // Armies have a separate file for each level, and ArmyLevel limits the number to 1 to 3,
        // so no other file name can arise.
        std::snprintf(file, sizeof file, "GFX/Interface/CRB/t-armystripp l-%d.bmp",
                      ArmyLevel(unit->GetCountry()->GetLandSpriteLevel()));
        SetBitmap(file);
        SetTotalFrames(19);
        SetFrame(11);
    }
    if (CPalette* p = CPalette::FindPalette(kPalette))
        SetLocalPalette(p);
}

// -------------------------------------------------------------- background

CGXUnitBackground::CGXUnitBackground() : CSprite("GFX/Interface/CRB/aiw_bgstripp.bmp") { SetTotalFrames(13); }

// The order of the tests decides: terrain of 5 or more gives 11 for fleets and armies alike, and
// only below that does a fleet get 12. Winter matters for terrains 1 and 2 alone; an army on
// terrain 2 gets 7 in winter and 6 otherwise.
int CGXUnitBackground::FrameFor(const CProvince& province, bool naval)
{
    const int terrain = province.terrain;
    if (terrain >= 5)
        return 11;
    if (naval)
        return 12;
    const bool winter = province.IsWinterConditions();
    switch (terrain) {
    case 0: return 8;
    case 1: return winter ? 2 : 1;
    case 2: return winter ? 7 : 6;
    case 3: return 0;
    default: return 5;
    }
}

void CGXUnitBackground::SetFrame(CProvince& province, bool naval) { CSprite::SetFrame(FrameFor(province, naval)); }

// -------------------------------------------------------------------- slot

CUnitInfoSlot::CUnitInfoSlot(CGXUnit* u, bool lower) : unit(u), bottom(lower ? 1 : 0)
{
    // Set once and read by nearly all methods of the slot to choose pictures, texts and strengths.
    // It is set first because the transport picture and SpriteLevelNow below depend on it.
    naval = u && u->isNaval();
    leaderButton = new CGXBtn("GFX/Interface/reorganisation/btn_navyleader.bmp", 0, 0);
    if (naval) {
        // Exists for fleets only and stays null for armies. It starts in the state of the unit's
        // patrol flag, so box and flag agree until the player clicks.
        patrolBox = new CGXBtn("GFX/Interface/btn_kryssruta_small.bmp", 0, 0);
        patrolBox->popsUp = 0;
        if (u->IsPatrolling())
            patrolBox->Down();
    }
    picture = new CGXUnitIWImage;
    picture->Init(u);
    rank = Picture("GFX/Interface/rank.bmp", kRankFrames);
    profession = Picture("GFX/Interface/profbig.bmp", 2);
    attrition = Picture("GFX/Interface/reorganisation/attrition.bmp", 4);
    siege = Picture("GFX/Interface/reorganisation/siege.bmp");
    maneuver = Picture("GFX/Interface/reorganisation/maneuver.bmp");
    fire = Picture("GFX/Interface/reorganisation/fire.bmp");
    shock = Picture("GFX/Interface/reorganisation/shock.bmp");
    rankFrame = Picture("GFX/Interface/reorganisation/rankframe.bmp");
    numberFrame = Picture("GFX/Interface/reorganisation/numberframe.bmp");
    emptyFrame = Picture("GFX/Interface/reorganisation/emptyframe.bmp");
    nameFrame = Picture("GFX/Interface/reorganisation/nameframe.bmp");
    moraleBar = Picture("GFX/Interface/reorganisation/morale_bar.bmp");
    transport = Picture(naval ? "GFX/Interface/reorganisation/niw_shipload.bmp" : "GFX/Interface/crb/unitweight.bmp");
    background = new CGXUnitBackground;
    if (u) {
        unitId = u->GetID();
        spriteLevel = SpriteLevelNow(u);
        u->GetHighestRanking();
    }
}

// The slot owns its buttons and pictures and frees them here. The unit and the selection are left
// alone.
CUnitInfoSlot::~CUnitInfoSlot()
{
    delete leaderButton;
    delete patrolBox;
    delete picture;
    for (CSprite* s : {rank, profession, attrition, siege, maneuver, fire, shock, rankFrame, numberFrame, emptyFrame,
                       nameFrame, moraleBar, transport})
        delete s;
    delete background;
}

// Looks the unit up by id instead of following the stored pointer, which may be out of date once
// the unit has gone. Null means no unit or a deleted one, so callers check before use.
CGXUnit* CUnitInfoSlot::Unit() const
{
    if (unitId == NOID)
        return nullptr;
    CGXUnit* u = CGXCountry::GetUnit(unitId);
    return u && !u->IsDeleted() ? u : nullptr;
}

int CUnitInfoSlot::SpriteLevelNow(CGXUnit* u) const
{
    CGXCountry* c = u ? u->GetCountry() : nullptr;
    if (!c)
        return 0;
    return naval ? c->GetNavalSpriteLevel() : c->GetLandSpriteLevel();
}

// Positions are offsets from the slot's corner. A lower slot has its number frames at the top, so
// the rest moves down by 20. Draw uses the same offsets for its texts; a picture moved here needs
// its text moved there.
void CUnitInfoSlot::MoveTo(int nx, int ny)
{
    x = nx;
    y = ny;
    const int d = bottom ? 20 : 0;
    background->MoveTo(x + 54, y + d + 11);
    picture->MoveTo(x + 54, y + d + (naval ? 12 : -13));
    if (patrolBox)
        patrolBox->MoveTo(x + 190, y + d + 21);
    // Centres the bar on x + 152, where Draw also centres the morale texts. A bar 60 wide starts
    // at x + 122.
    moraleBar->MoveTo(x + 152 - moraleBar->GetWidth() / 2, y + d + 29);
    rank->MoveTo(x + 18, y + d + 58);
    nameFrame->MoveTo(x + 44, y + d + 58);
    profession->MoveTo(x + 142, y + d + 58);
    // The profession picture and the rank frame share one place, as do the leader button and the
    // empty frame below. Draw shows one of each pair.
    rankFrame->MoveTo(x + 142, y + d + 58);
    leaderButton->MoveTo(x + 170, y + d + 58);
    emptyFrame->MoveTo(x + 170, y + d + 58);
    attrition->MoveTo(x + 170, y + d + 72);
    maneuver->MoveTo(x + 18, y + d + 86);
    fire->MoveTo(x + 56, y + d + 86);
    shock->MoveTo(x + 94, y + d + 86);
    siege->MoveTo(x + 130, y + d + 86);
    transport->MoveTo(x + 206 - transport->GetWidth(), y + d + 86);
}

// Tells whether the slot's own unit has any of the given type: 0, 1 or 2 in the order of
// Strengths. Other types and a missing unit give false.
bool CUnitInfoSlot::CanTransfer(int troopType)
{
    if (troopType < 0 || troopType > 2 || !Unit())
        return false;
    int s[3];
    CGXSelectedUnitList* keep = selection;
    // Strengths prefers the selection when there is one. It is hidden for the call so that the
    // whole unit is asked, then put back.
    selection = nullptr;
    Strengths(s);
    selection = keep;
    return s[troopType] > 0;
}

// Fills warships, galleys and transports for a fleet, or infantry, cavalry and artillery for an
// army. The array is zeroed first, so a missing unit yields three zeros. A unit's fractions are
// rounded up.
void CUnitInfoSlot::Strengths(int out[3])
{
    out[0] = out[1] = out[2] = 0;
    if (selection) {
        if (naval) {
            out[0] = selection->GetWarships();
            out[1] = selection->GetGalleys();
            out[2] = selection->GetTransports();
        } else {
            out[0] = selection->GetInf();
            out[1] = selection->GetCav();
            out[2] = selection->GetArt();
        }
        return;
    }
    CGXUnit* u = Unit();
    if (!u)
        return;
    if (const CGXNavalUnit* f = u->GetFleet()) {
        out[0] = Up(f->GetWarships());
        out[1] = Up(f->GetGalleys());
        out[2] = Up(f->GetTransports());
    } else if (const CGXLandUnit* a = u->GetArmy()) {
        out[0] = Up(a->GetInfantry());
        out[1] = Up(a->GetCavalry());
        out[2] = Up(a->GetArtillery());
    }
}

// Men are shown with a separator for the thousands: 12345 becomes 12.345 and 1000 becomes 1.000,
// while 999 stays as it is. Other values are printed plainly.
void CUnitInfoSlot::FormatStrength(char* out, size_t size, int value, bool men)
{
    if (men && value >= 1000)
        std::snprintf(out, size, "%.3f", static_cast<double>(value) / 1000.0);
    else
        std::snprintf(out, size, "%d", value);
}

// Each arm is rounded up by itself, so started units count in full. Infantry 2500, cavalry 1000
// and artillery 15 give 3 + 1 + 2 = 6.
int CUnitInfoSlot::TransportPoints(float infantry, float cavalry, float artillery)
{
    auto part = [](float v, float per) { return v > 0.0f ? static_cast<int>(std::ceil(v / per)) : 0; };
    return part(infantry, 1000.0f) + part(cavalry, 1000.0f) + part(artillery, 10.0f);
}

// Tries the bold font, then the plain one, and then shortens the name until it fits together with
// two dots. The font chosen comes back through used; it is null when neither font is there, and
// the caller must then print nothing.
std::string CUnitInfoSlot::FitLeaderName(const char* name, int width, CFont* bold, CFont* plain, CFont** used)
{
    std::string text = name ? name : "";
    *used = bold ? bold : plain;
    if (!*used || (*used)->Length(text.c_str()) <= width)
        return text;
    if (plain)
        *used = plain;
    if ((*used)->Length(text.c_str()) <= width)
        return text;
    // The width is measured with the dots included. If not even a single letter fits, the result
    // is just the two dots.
    while (!text.empty() && (*used)->Length((text + "..").c_str()) > width)
        text.pop_back();
    return text + "..";
}

// A rank of 0 or less is frame 0 for a monarch and 1 for others. Ranks 1 to 3 become 2 to 4, ranks
// 4 to 24 share frame 5, and higher ones use 6. So rank 2 gives frame 3, named general or vice
// admiral in the rollover.
int CUnitInfoSlot::RankFrame(const CGXLeader& leader)
{
    const int r = leader.rank;
    if (r <= 0)
        return leader.leaderType == GXLEADER_MONARCH ? 0 : 1;
    if (r <= 3)
        return r + 1;
    return r <= 24 ? 5 : 6;
}

int CUnitInfoSlot::AttritionFrame()
{
    CGXUnit* u = Unit();
    CProvince* p = u ? u->GetProvince() : nullptr;
    if (!u || !p)
        return 0;
    if (naval) {
        // A fleet is judged by its place: 0 in a land province, 3 in a storm, 1 next to land and 2
        // on the open sea. The storm test comes before the coast test, so a storm near land still
        // shows 3.
        if (p->IsLand())
            return 0;
        if (p->storm)
            return 3;
        for (int i = 0; i < p->neighborCount; ++i)
            if (CProvince* n = CProvince::GetProvince(p->neighbors[i].id); n && n->IsLand())
                return 1;
        return 2;
    }
    // For an army the gravest case wins: no supply, then the winter values 4 and 6, then any
    // attrition at all.
    if (!u->HasSupply())
        return 3;
    if (p->winter == 4 || p->winter == 6)
        return 2;
    return u->GetAttritionValue() > 0.0f ? 1 : 0;
}

// Current morale as a share of the country's full morale, kept within 0 and 1: morale 3 of 4 fills
// three quarters of the bar.
float CUnitInfoSlot::MoraleRatio()
{
    CGXUnit* u = Unit();
    CGXCountry* c = u ? u->GetCountry() : nullptr;
    if (!c)
        return 0.0f;
    const float full = naval ? c->GetNavalMorale() : c->GetLandMorale();
    // Written as a negation so that a NaN is turned away along with zero and negative values,
    // before the division.
    if (!(full > 0.0f))
        return 0.0f;
    return std::clamp(u->GetMorale() / full, 0.0f, 1.0f);
}

// A selection shows its highest ranking leader. Otherwise the leader picked with the button is
// shown, or the unit's highest ranking one if its leader list is empty.
CGXLeader* CUnitInfoSlot::ShownLeader()
{
    if (selection)
        return selection->GetHighestRankingLeader();
    CGXUnit* u = Unit();
    if (!u)
        return nullptr;
    if (u->NumLeaders() == 0)
        return u->GetHighestRanking();
    int i = 0;
    CGXLeader* last = nullptr;
    for (CGXLeader* l : u->GetLeaders()) {
        last = l;
        if (i++ == viewedLeader)
            return l;
    }
    // Reached when viewedLeader is past the end, for instance after a leader has left the unit.
    // The last one is shown instead of none.
    return last;
}

// Offers the event to the leader button first, and to the patrol box only if the button did not
// take it. The result is what the button or box returned, 0 if neither reacted.
int CUnitInfoSlot::Update(CGXEvent* event)
{
    CGXUnit* u = Unit();
    if (!u)
        return 0;
    int result = 0;
    if (u->NumLeaders() > 1) {
        result = leaderButton->Update(event);
        if (leaderButton->isDown()) {
            // Released at once, so one press steps on by one leader. With three leaders the view
            // goes 0, 1, 2 and back to 0.
            leaderButton->Up();
            viewedLeader = viewedLeader + 1 >= u->NumLeaders() ? 0 : viewedLeader + 1;
        }
    }
    if (naval && patrolBox && result == 0) {
        // Asked once per change of the box: until the host's answer sets
        // the flag, the box and the flag differ on every later event too.
        const bool was = patrolBox->isDown();
        result = patrolBox->Update(event);
        const bool on = patrolBox->isDown();
        if (result != 0 && on != was && on != u->IsPatrolling()) {
            auto* e = new CGXPatrolEvent(_CGXEVT_UNIT_PATROL_, UNIT_SERVER);
            e->GetData()->unit = u->GetID();
            e->GetData()->flag = on ? 1 : 0;
            // Only a request to the host; the unit's own patrol flag is not changed here.
            ProcessToHostEvent(e);
        }
    }
    const int level = SpriteLevelNow(u);
    // Loads the picture again only when the level has changed, since Update runs for each event.
    if (level != spriteLevel) {
        picture->Init(u);
        spriteLevel = level;
    }
    return result;
}

// Tests the rectangle alone, not whether the picture is shown, so callers repeat the conditions
// under which Draw shows it. Right and lower edges are outside; a missing or empty picture is
// never hit.
bool CUnitInfoSlot::On(CSprite* s, int px, int py)
{
    if (!s || s->GetWidth() <= 0)
        return false;
    const CPoint p = s->GetPosition();
    return px >= p.x && py >= p.y && px < p.x + s->GetWidth() && py < p.y + s->GetHeight();
}

void CUnitInfoSlot::FillMoraleBar(CImage* into, float ratio, unsigned short colour)
{
    // One lock for the whole bar; every row and column is cut to the
    // buffer, whatever the bar's place.
    const CPoint at = moraleBar->GetPosition();
    // The bar has a border of one pixel on each side, hence the 2. With a width of 62 and a ratio
    // of 0.5, 30 columns are filled, starting one pixel in.
    const int w = static_cast<int>(ratio * static_cast<float>(moraleBar->GetWidth() - 2));
    const int h = moraleBar->GetHeight() - 2;
    if (w <= 0 || h <= 0 || !into)
        return;
    unsigned char* base = into->Lock();
    if (!base)
        return;
    const int left = std::max(at.x + 1, 0), right = std::min(at.x + 1 + w, static_cast<int>(into->width));
    const int top = std::max(at.y + 1, 0), foot = std::min(at.y + 1 + h, static_cast<int>(into->height));
    for (int row = top; row < foot; ++row) {
        // pitch is counted in bytes, so it is added to the byte pointer before the cast. The
        // pixels written are 16 bits wide, which the buffer must match.
        auto* line = reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(row) * into->pitch);
        for (int col = left; col < right; ++col)
            line[col] = colour;
    }
    into->Unlock();
}

// The calls run from back to front, and a later picture covers an earlier one. Nothing is drawn
// without a unit or a back buffer.
int CUnitInfoSlot::Draw(CGXDrawType type)
{
    CGXUnit* u = Unit();
    CImage* back = CVideo::pBackBuffer;
    if (!u || !back)
        return 0;
    CFont* bold = Bold();
    const uint16_t white = White();
    const int d = bottom ? 20 : 0;
    CGXLeader* leader = ShownLeader();
    auto draw = [&](CSprite* s) {
        if (s) {
            s->SetDestinationImage(back);
            s->Draw(type);
        }
    };
    draw(nameFrame);
    // Landscape, unit picture and morale describe one whole unit, so they are left out while the
    // slot shows a selection.
    if (!selection) {
        if (CProvince* p = u->GetProvince())
            background->SetFrame(*p, naval);
        draw(background);
        draw(picture);
    }
    if (naval)
        draw(patrolBox);
    draw(fire);
    draw(shock);
    if (!selection) {
        draw(moraleBar);
        if (bold) {
            bold->PrintDropCenter(TextStrings.GetString("ANWMORALE"), x + 152, y + d + 16 - Half(bold), back, white);
            bold->PrintDropCenter(CGXUnit::GetMoraleText(u->GetMorale()), x + 152, y + d + 39, back, Gold());
        }
        FillMoraleBar(back, MoraleRatio(), u->GetMoraleRGB());
    }
    char text[64];
    if (leader) {
        CFont* font = nullptr;
        const std::string name = FitLeaderName(leader->GetLeaderName(), nameFrame->GetWidth() - 4, bold,
                                               InterfaceFont(kSmall), &font);
        // FitLeaderName leaves font null when neither font could be loaded, and the name is then
        // skipped.
        if (font)
            font->PrintDropCenter(name.c_str(), x + 92, y + d + 64 - Half(font), back, white);
        const int rf = RankFrame(*leader);
        rank->SetFrame(rf);
        draw(rank);
        // Explorers and conquistadors have a profession picture, frame 0 or 1; other leaders get
        // the plain rank frame in the same place.
        if (leader->leaderType == GXLEADER_EXPLORER || leader->leaderType == GXLEADER_CONQUISTADOR) {
            profession->SetFrame(leader->leaderType == GXLEADER_EXPLORER ? 0 : 1);
            draw(profession);
        } else {
            draw(rankFrame);
        }
        draw(maneuver);
        if (bold) {
            std::snprintf(text, sizeof text, "%d", static_cast<int>(leader->movement));
            bold->PrintDropCenter(text, x + 38, y + d + 86, back, white);
            std::snprintf(text, sizeof text, "%d", leader->GetFire());
            bold->PrintDropCenter(text, x + 84, y + d + 87, back, white);
            std::snprintf(text, sizeof text, "%d", leader->GetShock());
            bold->PrintDropCenter(text, x + 122, y + d + 87, back, white);
        }
        if (leader->GetSiege() >= 1) {
            draw(siege);
            if (bold) {
                std::snprintf(text, sizeof text, "%d", leader->GetSiege());
                bold->PrintDropCenter(text, x + 150, y + d + 87, back, white);
            }
        }
    }
    if (u->NumLeaders() > 1 && !selection)
        draw(leaderButton);
    else
        draw(emptyFrame);
    const int frameX[3] = {18, 84, 150};
    // The number frames sit at the top of a lower slot and at the bottom of an upper one. numberY
    // below follows the same choice, one pixel further down.
    const int frameY = bottom ? 0 : 102;
    for (int t = 0; t < 3; ++t)
        Put(numberFrame, x + frameX[t], y + frameY, back, type);
    draw(transport);

    char transportText[128];
    if (selection) {
        if (naval)
            FormatLocalised(transportText, sizeof transportText, "NIWNTP",
                            {selection->GetUsedTPC(), selection->GetTPC()});
        else
            std::snprintf(transportText, sizeof transportText, "%d", selection->GetWeight());
    } else {
        attrition->SetFrame(AttritionFrame());
        draw(attrition);
        if (bold) {
            // Attrition is a fraction shown as a whole percentage, cut and not rounded: 0.125
            // prints 12.
            std::snprintf(text, sizeof text, "%d", static_cast<int>(u->GetAttritionValue() * 100.0f));
            bold->PrintDropCenter(text, x + 190, y + d + 72, back, white);
        }
        if (const CGXNavalUnit* f = u->GetFleet()) {
            // Transports count double. Three warships, one galley and four transports give 3 + 1 +
            // 8 = 12, shown beside the capacity in use.
            const int capacity = Up(f->GetWarships()) + Up(f->GetGalleys()) + 2 * Up(f->GetTransports());
            FormatLocalised(transportText, sizeof transportText, "NIWNTP", {f->GetUsedTPC(), capacity});
        } else if (const CGXLandUnit* a = u->GetArmy()) {
            std::snprintf(transportText, sizeof transportText, "%d",
                          TransportPoints(a->GetInfantry(), a->GetCavalry(), a->GetArtillery()));
        } else {
            transportText[0] = 0;
        }
    }
    int s[3];
    Strengths(s);
    if (bold) {
        bold->PrintDropRight(transportText, x + 202, y + d + 87, back, white);
        const int numberY = bottom ? y + 1 : y + 103;
        for (int t = 0; t < 3; ++t) {
            // Only infantry and cavalry are counted in men and get the thousands form; artillery
            // and ships print as plain numbers.
            FormatStrength(text, sizeof text, s[t], !naval && t < 2);
            bold->PrintDropCenter(text, x + frameX[t] + numberFrame->GetWidth() / 2, numberY, back, white);
        }
    }
    return 0;
}

// The first picture hit decides, and parts that Draw hides for want of a leader, a siege value or
// a single unit are tested under the same conditions. Null means there is no text for this place.
const char* CUnitInfoSlot::GetInstantRollover(int px, int py)
{
    CGXUnit* u = Unit();
    if (!u)
        return nullptr;
    CGXLeader* leader = ShownLeader();
    if (leader && (leader->leaderType == GXLEADER_EXPLORER || leader->leaderType == GXLEADER_CONQUISTADOR) &&
        On(profession, px, py)) {
        CGXLeader* top = u->GetHighestRanking();
        return top ? top->GetTypeName() : nullptr;
    }
    if (leader && On(rank, px, py)) {
        static const char* const kArmy[kRankFrames] = {"RANKKING",   "RANKFMARSHAL", "RANKMARSHAL", "RANKGENERAL",
                                                       "RANKCOLONEL", "RANKMAJOR",    "RANKCAPTAIN"};
        static const char* const kNavy[kRankFrames] = {"RANKKING",     "RANKLADMIRAL", "RANKADMIRAL",
                                                       "RANKVADMIRAL", "RANKRADMIRAL", "RANKCOMMODORE",
                                                       "RANKSEACAPTAIN"};
        // The frame number picks the name as well, so the text matches the rank picture that Draw
        // shows.
        return TextStrings.GetString((naval ? kNavy : kArmy)[RankFrame(*leader)]);
    }
    if (On(shock, px, py))
        return TextStrings.GetString(naval ? "UNITNAVALSHOCK1" : "UNITLANDSHOCK1");
    if (On(fire, px, py))
        return TextStrings.GetString(naval ? "UNITNAVALFIRE1" : "UNITLANDFIRE1");
    if (On(transport, px, py))
        return TextStrings.GetString(naval ? "UNITNAVALWEIGHT1" : "UNITLANDWEIGHT1");
    if (leader && leader->GetSiege() >= 1 && On(siege, px, py))
        return TextStrings.GetString("UNITSIEGE1");
    if (leader && On(maneuver, px, py))
        return TextStrings.GetString("UNITMANUEVER1");
    if (!selection && On(attrition, px, py))
        return u->GetAttritionIRO();
    if (On(nameFrame, px, py))
        return TextStrings.GetString("UNITLEADERNAME");
    if (u->NumLeaders() > 1 && On(leaderButton, px, py))
        return TextStrings.GetString("ANWVIERWLEADER");
    if (!selection && On(moraleBar, px, py))
        return TextStrings.GetString("ANW_MORALE_IRO");
    if (naval && On(patrolBox, px, py))
        return TextStrings.GetString("ANWPATROL");
    return nullptr;
}

// The longer texts, tested in the same manner. Most are fixed strings; the morale text is put
// together from the country's present modifiers.
const char* CUnitInfoSlot::GetDelayedRollover(int px, int py)
{
    CGXUnit* u = Unit();
    if (!u)
        return nullptr;
    CGXLeader* leader = ShownLeader();
    if (On(shock, px, py))
        return TextStrings.GetString(naval ? "UNITNAVALSHOCK2" : "UNITLANDSHOCK2");
    if (On(fire, px, py))
        return TextStrings.GetString(naval ? "UNITNAVALFIRE2" : "UNITLANDFIRE2");
    if (On(transport, px, py))
        return TextStrings.GetString(naval ? "UNITNAVALWEIGHT2" : "UNITLANDWEIGHT2");
    if (leader && leader->GetSiege() >= 1 && On(siege, px, py))
        return TextStrings.GetString("UNITSIEGE2");
    if (leader && On(maneuver, px, py))
        return TextStrings.GetString("UNITMANUEVER2");
    if (!selection && On(attrition, px, py))
        return u->GetAttritionDRO();
    if (u->NumLeaders() > 1 && On(leaderButton, px, py))
        return TextStrings.GetString("ANWVIERWLEADER2");
    if (!selection && On(moraleBar, px, py)) {
        CGXCountry* c = u->GetCountry();
        if (!c)
            return nullptr;
        // Static because the caller receives a pointer to it. The next call for a morale bar, from
        // whichever slot, overwrites the text.
        static char buffer[1024];
        char defender[256], halved[256];
        // Both optional lines start empty, so a condition that does not hold adds nothing to the
        // finished text.
        defender[0] = halved[0] = 0;
        if (c->AreWeDefender())
            FormatLocalised(defender, sizeof defender, "ANW_MORALE_DRO2", {0.15f});
        const CDate& bankrupt = c->m_dateLastBankruptcy;
        // A year of 0 or less is taken as no bankruptcy. Otherwise the extra line is shown for
        // five years: after a bankruptcy in 1500 it stays until the same date in 1505.
        if (bankrupt.year > 0) {
            CDate until = bankrupt;
            until.AddYears(5);
            if (until > CGXGame::GetCurrentDate())
                FormatLocalised(halved, sizeof halved, "ANW_MORALE_DRO3", {0.5f});
        }
        const float base = naval ? c->GetNavalMoraleBase() : c->GetLandMoraleBase();
        const float maintenance = naval ? c->m_fNavalMaintenance : c->m_fLandMaintenance;
        const float policy =
            c->m_pPolicy ? (naval ? c->m_pPolicy->GetNavalMoraleModifier() : c->m_pPolicy->GetLandMoraleModifier()) : 0.0f;
        return FormatLocalised(buffer, sizeof buffer, "ANW_MORALE_DRO",
                               {base, c->GetReligionMoraleModifier(), maintenance, policy,
                                static_cast<float>(c->GetMIL() - 5) * 0.0625f, defender, halved});
    }
    return nullptr;
}

// ---------------------------------------------------------- list places

CGXSelectableUnit::CGXSelectableUnit()
    : background(new CGXUnitBackground), selectFrame(new CSprite("GFX/Interface/CRB/aiw_bg_select.bmp"))
{
}

// Deletes the two sprites the constructor made. picture is a member object and needs no delete.
CGXSelectableUnit::~CGXSelectableUnit()
{
    delete background;
    delete selectFrame;
}

CGXUnit* CGXSelectableUnit::Unit() const
{
    if (unitId == NOID)
        return nullptr;
    CGXUnit* u = CGXCountry::GetUnit(unitId);
    return u && !u->IsDeleted() ? u : nullptr;
}

// Null empties the place by storing NOID. The old picture stays loaded, but Draw and Hit look for
// the unit first, so it has no effect.
void CGXSelectableUnit::Set(CGXUnit* unit)
{
    unitId = unit ? unit->GetID() : NOID;
    if (unit)
        picture.Init(unit);
}

// The anchor is the middle of the lower edge, and the three pictures stand on it whatever their
// heights. With a background 100 wide and an anchor at 200, they start at 150; a fleet's picture
// starts 4 further left.
void CGXSelectableUnit::Place(int anchorX, int anchorY)
{
    x = anchorX;
    y = anchorY;
    const int left = x - background->GetWidth() / 2;
    background->MoveTo(left, y - background->GetHeight());
    selectFrame->MoveTo(left, y - selectFrame->GetHeight());
    CGXUnit* u = Unit();
    picture.MoveTo(left - (u && u->isNaval() ? 4 : 0), y - picture.GetHeight());
}

bool CGXSelectableUnit::Hit(int px, int py)
{
    if (!Unit())
        return false;
    // The select frame counts as a target even while the unit is not selected and the frame is not
    // drawn.
    for (CSprite* s : {static_cast<CSprite*>(&picture), selectFrame}) {
        const CPoint p = s->GetPosition();
        if (s->GetWidth() > 0 && px >= p.x && py >= p.y && px < p.x + s->GetWidth() && py < p.y + s->GetHeight())
            return true;
    }
    return false;
}

int CGXSelectableUnit::Draw(CGXDrawType type)
{
    CGXUnit* u = Unit();
    CImage* back = CVideo::pBackBuffer;
    if (!u || !back)
        return 0;
    // Placed again at each draw, because the position depends on the unit being a fleet and on the
    // picture's height, and Set may have changed both since.
    Place(x, y);
    if (CProvince* p = u->GetProvince())
        background->SetFrame(*p, u->isNaval());
    // Background first, then the frame if the unit is selected, and the unit on top. The null for
    // an unselected unit is skipped in the loop.
    for (CSprite* s : {static_cast<CSprite*>(background), u->IsSelected() ? selectFrame : nullptr,
                       static_cast<CSprite*>(&picture)})
        if (s) {
            s->SetDestinationImage(back);
            s->Draw(type);
        }
    if (CFont* f = InterfaceFont(kSmall))
        if (CGXLeader* l = u->GetHighestRanking())
            f->PrintDropCenter(l->GetLeaderName(), x, y + f->GetCellHeight() - 2, back, Gold());
    return 0;
}
