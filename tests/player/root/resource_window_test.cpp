// The resource window through the interface root: Spain's game of the
// sample scenario in the game harness, the resources map mode chosen by its
// side-bar button; a click on a province's goods symbol opens the window, a
// symbol's click keeps it open, a click beside the symbol goes to the
// province's window in the resources map mode (an unowned province's
// summary hands it to the province window).
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "interface/ButtonDB.h"
#include "sprites/GameMapBase.h"
#include "sprites/SpriteWorld.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Goods.h"
#include "world/Province.h"

namespace {

// The map modes of the colour coding.
constexpr int kSingleGood = 2;
constexpr int kResources = 3;

CPoint Centre(CSprite& s)
{
    const CPoint p = s.GetPosition();
    return CPoint(p.x + s.GetWidth() / 2, p.y + s.GetHeight() / 2);
}

// Whether the screen point lies on the province's goods symbol, which the
// map draws at the province's construction point; with `box` anywhere in
// the symbol's rectangle (a clear pixel too) or within 4 pixels of it.
bool OnSymbol(int id, CPoint at, bool box = false)
{
    CProvince* p = CProvince::GetProvince(id);
    CGoods* g = p ? p->GetGoodsProduced() : nullptr;
    if (!g || !g->resourcePicture)
        return false;
    CSpriteWorld* symbol = g->resourcePicture;
    symbol->MoveTo(p->constructionX, p->constructionY);
    if (!box)
        return symbol->Within(at.x, at.y);
    const CPoint top = symbol->ScreenTopLeft();
    return at.x >= top.x - 4 && at.x < top.x + symbol->GetWidth() + 4 && at.y >= top.y - 4 &&
           at.y < top.y + symbol->GetHeight() + 4;
}

// A point of the province on its symbol (or, with `on` false, in the
// province well away from it), searched around the province's middle.
bool Find(int id, bool on, CPoint* out)
{
    CProvince* p = CProvince::GetProvince(id);
    const CPoint middle = CGameMapBase::WorldToScreen(CPoint(p->constructionX, p->constructionY));
    for (int r = 0; r < 80; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const CPoint s(middle.x + dx, middle.y + dy);
                if (s.x < 240 || s.x > 790 || s.y < 40 || s.y > 490)
                    continue;
                if (CGameMap::GetId(CGameMapBase::ScreenToWorld(s)) == id &&
                    (on ? OnSymbol(id, s) : !OnSymbol(id, s, true))) {
                    *out = s;
                    return true;
                }
            }
    return false;
}

TEST(ResourceThroughTheRoot, SymbolClicksKeepTheWindowAndAClickBesideOpensTheProvince)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    CGXPlayer* player = game.Player();
    ASSERT_TRUE(game.Frames(1));
    // A land province whose goods symbol lies inside it (the bounding box's
    // middle of a curved coastal province lies in the sea, as those of the
    // sample around Spain do), revealed to Spain as an explorer would, the
    // view centred on it.
    const auto inside = [](int id) {
        CProvince* p = CProvince::GetProvince(id);
        CGoods* g = p ? p->GetGoodsProduced() : nullptr;
        return p && p->terrain < 5 && g && g->resourcePicture && CGameMap::GetId(CGameMap::GetCenterPoint(id)) == id;
    };
    int first = 0;
    for (int id = 1; id < CGameMapProvince::kProvinces && !first; ++id)
        if (inside(id))
            first = id;
    ASSERT_NE(first, 0) << "no goods symbol inside its province";
    const CPoint focus = CGameMap::GetCenterPoint(first);
    CGameMapBase::SetFocus(focus.x, focus.y);
    CGameMap::Reveal(player->GetCountryID(), first);
    ASSERT_TRUE(game.Frames(1));
    CPoint on, beside;
    ASSERT_TRUE(Find(first, true, &on));
    ASSERT_TRUE(Find(first, false, &beside)) << "no room beside the symbol of province " << first;
    const CPoint mode = Centre(*player->buttonDB->buttons[BUTTON_MAPMODE_RESOURCE]);
    game.Click(mode.x, mode.y);
    ASSERT_EQ(CGameMapBase::MapMode.mode, kResources);

    game.Click(on.x, on.y);
    EXPECT_EQ(player->currentState, STATE_RESOURCE) << "the symbol's click opens no resource window";
    EXPECT_EQ(CGameMapProvince::nSelected, first);
    EXPECT_EQ(CGameMapBase::MapMode.mode, kSingleGood);

    // With the window open a symbol's click refreshes it in place.
    game.Click(on.x, on.y);
    EXPECT_EQ(player->currentState, STATE_RESOURCE) << "a symbol's click closes the window";
    EXPECT_EQ(CGameMapProvince::nSelected, first);
    EXPECT_EQ(CGameMapBase::MapMode.mode, kSingleGood);

    game.Click(beside.x, beside.y);
    EXPECT_NE(player->currentState, STATE_RESOURCE) << "a click beside the symbol keeps the window";
    EXPECT_TRUE(player->currentState == STATE_HPROVINCE || player->currentState == STATE_PROVINCE)
        << "a click beside the symbol opens no province window";
    EXPECT_EQ(CGameMapProvince::nSelected, first);
    EXPECT_EQ(CGameMapBase::MapMode.mode, kResources) << "the resources map mode is not back";
    // The map still draws the good's own symbol (its frame is the good's
    // type).
    CGoods* good = CProvince::GetProvince(first)->GetGoodsProduced();
    EXPECT_EQ(good->resourcePicture->currentFrame, good->type) << "the clicks changed the map's goods symbol";
}

}  // namespace

namespace {

// A curved coastal province, whose bounding box's middle lies outside it
// (in the sea), takes the click on its symbol where the map draws it.
TEST(ResourceThroughTheRoot, ACoastalSymbolIsHitWhereTheMapDrawsIt)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    CGXPlayer* player = game.Player();
    ASSERT_TRUE(game.Frames(1));
    int coastal = 0;
    for (int id = 1; id < CGameMapProvince::kProvinces && !coastal; ++id) {
        CProvince* p = CProvince::GetProvince(id);
        CGoods* g = p ? p->GetGoodsProduced() : nullptr;
        if (!p || p->terrain >= 5 || !g || !g->resourcePicture || p->owner != player)
            continue;
        const CPoint middle = CGameMap::GetCenterPoint(id);
        const int under = CGameMap::GetId(middle);
        CProvince* there = CProvince::GetProvince(under);
        const int dx = middle.x - p->constructionX, dy = middle.y - p->constructionY;
        if (there && there->terrain == 5 && CGameMap::GetId(CPoint(p->constructionX, p->constructionY)) == id &&
            dx * dx + dy * dy > 40 * 40)
            coastal = id;
    }
    ASSERT_NE(coastal, 0) << "no province of Spain's whose middle lies in the sea";
    CProvince* p = CProvince::GetProvince(coastal);
    CGameMapBase::SetFocus(p->constructionX, p->constructionY);
    ASSERT_TRUE(game.Frames(1));
    CPoint on;
    ASSERT_TRUE(Find(coastal, true, &on)) << coastal;
    const CPoint mode = Centre(*player->buttonDB->buttons[BUTTON_MAPMODE_RESOURCE]);
    game.Click(mode.x, mode.y);
    ASSERT_EQ(CGameMapBase::MapMode.mode, kResources);

    game.Click(on.x, on.y);
    EXPECT_EQ(player->currentState, STATE_RESOURCE) << "the drawn symbol of province " << coastal << " takes no click";
    EXPECT_EQ(CGameMapProvince::nSelected, coastal);
}

}  // namespace
