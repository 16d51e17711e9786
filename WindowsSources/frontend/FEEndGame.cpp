/*
 * Shows the final ranking of a game: the best countries with shield, controller, score and bars,
 * and an extra row for the player's country when it is not among them. The constructor copies what
 * it needs from the countries and the session before it shuts the connection, so later ranking and
 * drawing work from those copies. RankCountries sorts the slots for the current category and
 * rebuilds the shields and the score bar; Update calls it again when another category is picked.
 * Draw and DrawBars show the stored result and do no sorting.
 */
#include "frontend/FEEndGame.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "foundation/NewText.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "frontend/FrontEndPageBase.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/Bars.h"
#include "interface/Button.h"
#include "interface/Slider.h"
#include "multiplayer/session/Network.h"
#include "session/Game.h"
#include "session/Settings.h"
#include "world/BaseVp.h"

namespace {

constexpr const char* kSmallFont = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kLargeFont = "GFX/fonts/garamond20bold.bmp";
constexpr const char* kShieldPalette = "shield palette.bmp";

// One radio button: value is the category that Update later reads back as the selected entry, and
// x, y serve both as the position in the group and as the place on the screen.
struct CategoryButton {
    int value;
    const char* caption;
    const char* bitmap;
    int x, y;
};
const CategoryButton kCategoryButtons[] = {
    {CFEEndGame::kMilitary, "FINVP_MILITARY", "GFX/Interface/frontend/btn_radio_flik.bmp", 256, 33},
    {CFEEndGame::kResources, "FINVP_RESOURCE", "GFX/Interface/frontend/btn_radio_flik.bmp", 352, 33},
    {CFEEndGame::kDiplomacy, "FINVP_DIPLOMACY", "GFX/Interface/frontend/btn_radio_flik.bmp", 448, 33},
    {CFEEndGame::kMission, "FINVP_MISSION", "GFX/Interface/frontend/btn_radio_flik.bmp", 544, 33},
    {CFEEndGame::kTotal, "FINVP_TOTAL", "GFX/Interface/frontend/btn_radio_flik_2.bmp", 640, 33},
};

// The columns of a category: label keys and the victory-point sources each
// column sums (the key is the sum of the columns).
struct Column {
    const char* label;
    // A list of one or two sources needs the -1: elements left out of the initializer are 0, not
    // -1, and would be added as source 0.
    int sources[3];  // -1 ends
};
struct CategoryColumns {
    int count;
    Column columns[3];
};
// Indexed directly by the category, so the rows must follow the order of the constants from
// kMilitary to kMission. kTotal has no row; RankCountries handles it separately.
const CategoryColumns kSourceColumns[] = {
    {2, {{"VP_PEACE", {BVP_PEACE, -1}}, {"VP_BATTLE", {BVP_BATTLE, -1}}}},
    {3,
     {{"VP_ECONOMY", {BVP_ECO, -1}},
      {"VP_DISCOVERIES", {BVP_DISC, -1}},
      {"VP_ESTABLISHMENT", {BVP_EST, -1}}}},
    {1, {{"VP_DIPLOMACY", {BVP_DIP, -1}}}},
    {1, {{"VP_MISSION", {BVP_MISS, -1}}}},
};

// The bars' width by column count, and the left edge of each column.
int BarWidth(int columns) { return columns == 1 ? 346 : columns == 2 ? 156 : 104; }
// Goes with BarWidth to leave 20 pixels between bars: with two columns the first spans 284 to 440
// and the next starts at 460; with three, 284 to 388 and then 408. A new width needs new edges
// here.
int ColumnX(int column, int columns)
{
    if (column == 0)
        return 284;
    if (column == 2)
        return 532;
    return columns == 2 ? 460 : 408;
}
// The same edges as ColumnX except for the second of two columns, whose label starts 3 pixels
// further left, at 457.
int LabelX(int column, int columns)
{
    if (column == 0)
        return 284;
    if (column == 2)
        return 532;
    return columns == 2 ? 457 : 408;
}

// A value truncated to an integer as the ranking shows it. The points come
// from a saved game, which anybody can edit: a value beyond the integers
// is held at their ends (and one that is no number at all counts 0) rather
// than converted out of range.
int Truncate(float v)
{
    // Not-a-number is the one value that differs from itself. It has to be caught first, since
    // both range tests below are false for it and it would reach the cast.
    if (!(v == v))
        return 0;
    // 2147483520 is the largest float below 2 to the power 31; the next one up no longer fits an
    // int. The lower limit is exactly representable, so it can be compared directly.
    if (v >= 2147483520.0f)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    // The cast drops the fraction towards zero: 12.9 gives 12 and -0.5 gives 0.
    return static_cast<int>(v);
}

bool HasRealCountry(CGXCountryID id) { return CGXCountry::IsRealCountry(id) && CGXCountry::_pCountry[id]; }

const char* SessionPlayerName(CGXCountryID country)
{
    return gpNetwork ? gpNetwork->GetPlayerName(country) : "";
}

}  // namespace

// The order matters: RankCountries needs the copied points, shield names and the category, and the
// session must be asked for names before the connection is shut at the end. A slot without a real
// country keeps a null m_pVictoryPoints entry, which the ranking uses as its mark.
CFEEndGame::CFEEndGame(CGXCountryID player) : m_PlayerCountry(player)
{
    const bool playerSlot = player >= 0 && player < kSlots;
    for (int c = 0; c < kSlots; ++c) {
        if (!HasRealCountry(c))
            continue;
        const CGXCountry* country = CGXCountry::_pCountry[c];
        m_pVictoryPoints[c] = std::make_unique<CGXBaseVP>(country->m_baseVP);
        m_pVictoryPoints[c]->country = nullptr;  // a copy: it outlives the country
        CopyText(m_szShieldNames[c], sizeof m_szShieldNames[c], CGXCountry::GetShieldName(c));
        m_nProvinces[c] = country->m_ownedProvinces.GetSize();
        m_nMission[c] = Truncate(country->m_fMissionPercentage);
    }
    // Who played each country, asked of the session before it is closed
    // below; the player's own country is the player of the settings record.
    for (int c = 0; c < kSlots; ++c) {
        // The condition covers all three tests together, so without a settings record the player's
        // slot falls back to the session's name like the others.
        const char* name = playerSlot && c == player && gpSettings ? gpSettings->GetPlayerName()
                                                                    : SessionPlayerName(c);
        CopyText(m_szControllers[c], sizeof m_szControllers[c], name ? name : "");
    }
    // In other game types there are no buttons, so Update does nothing, the category stays kTotal
    // and RankCountries chooses its key by game type.
    if (CGXGame::_nGameType == 0 || CGXGame::_nGameType == 1) {
        m_pCategoryButtons = new CNewRadioButton;
        m_pCategoryButtons->SetDestinationImage(CVideo::pBackBuffer);
        for (const CategoryButton& b : kCategoryButtons) {
            CGXMenuBtn* button = m_pCategoryButtons->AddEntry(b.bitmap, b.value);
            button->Individualize();
            CFrontEndPageBase::DrawTextOnButton(b.caption, button, CFrontEndPageBase::kDefaultFont);
            button->groupX = b.x;
            button->groupY = b.y;
            button->MoveTo(b.x, b.y);
        }
    }
    m_nCategory = kTotal;
    RankCountries();
    if (m_pCategoryButtons)
        m_pCategoryButtons->SetSelected(kTotal);
    if (gpFontDB) {
        m_pSmallFont = gpFontDB->GetFont(kSmallFont);
        m_pLargeFont = gpFontDB->GetFont(kLargeFont);
    }
    if (CNetwork::pDP)
        CNetwork::pDP->ShutdownConnection();
}

// Frees the objects this page created with new. The two fonts came from gpFontDB and are not
// deleted here.
CFEEndGame::~CFEEndGame()
{
    delete m_pCategoryButtons;
    for (CGXBtn* shield : m_pShields)
        delete shield;
    delete m_pScoreBar;
}

// An empty name means that no player was recorded for the country, so the text for computer
// control is shown. The range test comes first because the id is used as an index.
const char* CFEEndGame::ControllerOf(CGXCountryID country) const
{
    if (country >= 0 && country < kSlots && m_szControllers[country][0])
        return m_szControllers[country];
    return TextStrings.GetString("AICONTROLL");
}

int CFEEndGame::Update(CGXEvent* event)
{
    if (!m_pCategoryButtons || !m_pCategoryButtons->Update(event))
        return 0;
    // Ranking again sorts the slots and recreates the shields and the score bar, so it is done on
    // a change of category and not for each handled event.
    if (m_pCategoryButtons->selected != m_nCategory) {
        m_nCategory = m_pCategoryButtons->selected;
        RankCountries();
    }
    return 0;
}

// Sorts in descending order and moves ids along with values, so that ids[r] still names the owner
// of values[r]. With keys 5, 5, 9 and ids 0, 1, 2 the first pass swaps the ends and gives 9, 5, 5
// with ids 2, 1, 0: the two tied countries have changed places.
void CFEEndGame::BubbSort(float* values, int* ids)
{
    // Exchanging i with every later larger j: equal keys are never swapped
    // with one another, yet a run of equal keys may still end reversed.
    for (int i = 0; i < kSlots - 1; ++i)
        for (int j = i + 1; j < kSlots; ++j)
            if (values[i] < values[j]) {
                std::swap(values[i], values[j]);
                std::swap(ids[i], ids[j]);
            }
}

// Builds one key per slot, sorts, and keeps the first kRanked results. A detailed category takes
// precedence over the game type; otherwise type 3 ranks by mission percentage, type 2 by
// provinces, and the rest by the sum of the victory-point values.
void CFEEndGame::RankCountries()
{
    float keys[kSlots];
    int ids[kSlots];
    const int gameType = CGXGame::_nGameType;
    m_nColumns = 1;
    const char* labels[kColumns] = {"VP_TOTAL", nullptr, nullptr};
    if (m_nCategory >= kMilitary && m_nCategory <= kMission) {
        const CategoryColumns& cc = kSourceColumns[m_nCategory];
        m_nColumns = cc.count;
        for (int k = 0; k < cc.count; ++k)
            labels[k] = cc.columns[k].label;
    } else if (gameType == 3) {
        labels[0] = "VP_MISSION";
    } else if (gameType == 2) {
        labels[0] = "VP_DEATHMATCH";
    }
    for (int k = 0; k < kColumns; ++k)
        CopyText(m_szColumnLabels[k], sizeof m_szColumnLabels[k], labels[k] ? TextStrings.GetString(labels[k]) : "");

    for (int c = 0; c < kSlots; ++c) {
        ids[c] = c;
        // Cleared for empty slots and unused columns too, so nothing from the previous category
        // remains for DrawBars to read.
        for (int k = 0; k < kColumns; ++k)
            m_fColumnValues[k][c] = 0.0f;
        const CGXBaseVP* vp = m_pVictoryPoints[c].get();
        if (!vp) {
            // The marker key places slots without a country behind the real ones, and their ids
            // still travel through the sort.
            keys[c] = kNoCountryKey;
            continue;
        }
        float key = 0.0f;
        if (m_nCategory >= kMilitary && m_nCategory <= kMission) {
            const CategoryColumns& cc = kSourceColumns[m_nCategory];
            for (int k = 0; k < cc.count; ++k) {
                float v = 0.0f;
                for (int s : cc.columns[k].sources) {
                    if (s < 0)
                        break;
                    v += vp->values[s];
                }
                m_fColumnValues[k][c] = v;
                key += v;
            }
        } else if (gameType == 3) {
            key = static_cast<float>(m_nMission[c]);
            m_fColumnValues[0][c] = key;
        } else if (gameType == 2) {
            key = static_cast<float>(m_nProvinces[c]);
            m_fColumnValues[0][c] = key;
        } else {
            for (float v : vp->values)
                key += v;
            m_fColumnValues[0][c] = key;
        }
        keys[c] = key;
    }
    const bool playerSlot = m_PlayerCountry >= 0 && m_PlayerCountry < kSlots;
    // Read before the sort: afterwards keys is ordered by rank, and the player's id would pick
    // some other country's value.
    const float playerKey = playerSlot ? keys[m_PlayerCountry] : kNoCountryKey;
    BubbSort(keys, ids);
    for (int r = 0; r < kRanked; ++r) {
        m_fRankedValues[r] = keys[r];
        m_RankedCountries[r] = ids[r];
    }

    delete m_pScoreBar;
    // Built anew because the bar width depends on the number of columns: 346 for one, 156 for two,
    // 104 for three. After the sort keys[0] is the highest key.
    m_pScoreBar = new CScoreBar(static_cast<unsigned int>(Truncate(keys[0])),
                                static_cast<unsigned int>(BarWidth(m_nColumns)), 26, 101, 0);
    // Must follow the filling of m_RankedCountries and precede the test below, since it reads the
    // one and sets m_bPlayerAmongSeven for the other.
    InitShields();
    if (!m_bPlayerAmongSeven && playerSlot) {
        m_fRankedValues[kRanked] = playerKey;
        m_RankedCountries[kRanked] = m_PlayerCountry;
    } else {
        // The zeros are placeholders: InitShields has left this row without a shield, and Draw
        // skips such rows.
        m_fRankedValues[kRanked] = 0.0f;
        m_RankedCountries[kRanked] = 0;
    }
}

// Runs again after each ranking, so every old shield is deleted before its place is refilled. A
// null shield is how the drawing code knows that a row is absent.
void CFEEndGame::InitShields()
{
    CPalette* palette = CPalette::FindPalette(kShieldPalette);
    auto shieldOf = [&](CGXCountryID country, int row) -> CGXBtn* {
        // A slot without a real country has no row (the ranking reaches
        // one only when fewer than seven real countries are left).
        if (country < 0 || country >= kSlots || !m_szShieldNames[country][0])
            return nullptr;
        auto* shield = new CGXBtn(m_szShieldNames[country], country, 0);
        shield->SetLocalPalette(palette);
        shield->MoveTo(kShieldX, kFirstRowY + kRowStep * row);
        return shield;
    };
    m_bPlayerAmongSeven = 0;
    for (int r = 0; r < kRanked; ++r) {
        delete m_pShields[r];
        m_pShields[r] = shieldOf(m_RankedCountries[r], r);
        if (m_RankedCountries[r] == m_PlayerCountry)
            m_bPlayerAmongSeven = 1;
    }
    delete m_pShields[kRanked];
    // The player's own row uses the player's shield as the game named it,
    // extension and all, like the seven above it.
    m_pShields[kRanked] = m_bPlayerAmongSeven ? nullptr : shieldOf(m_PlayerCountry, kRanked);
}

void CFEEndGame::DrawBars()
{
    if (!m_pScoreBar)
        return;
    // The back buffer of this frame (a display-mode change makes another).
    m_pScoreBar->destination = CVideo::pBackBuffer;
    for (int k = 0; k < m_nColumns; ++k) {
        // Each column has its own scale, the largest value among the rows shown. Starting at 1
        // keeps the division below from meeting zero when no country has points in the column.
        int maximum = 1;
        for (int r = 0; r < kRows; ++r) {
            const CGXCountryID c = m_RankedCountries[r];
            if (c >= 0 && c < kSlots)
                maximum = std::max(maximum, Truncate(m_fColumnValues[k][c]));
        }
        for (int r = 0; r < kRows; ++r) {
            const CGXCountryID c = m_RankedCountries[r];
            if (!m_pShields[r] || c < 0 || c >= kSlots)
                continue;
            const int value = Truncate(m_fColumnValues[k][c]);
            // Widened before the multiplication, because a value held at the int limit would
            // overflow when multiplied by 100. A value of 30 against a maximum of 120 gives 25; a
            // negative value gives a negative percentage, which the clamp below turns into an
            // empty bar.
            const long long percent = static_cast<long long>(value) * 100 / maximum;
            // Despite its name, enable receives the column's maximum here and not a yes or no.
            m_pScoreBar->enable = static_cast<uint32_t>(maximum);
            m_pScoreBar->x = ColumnX(k, m_nColumns);
            m_pScoreBar->y = 94 + kRowStep * r;
            m_pScoreBar->percent = static_cast<int32_t>(std::clamp<long long>(percent, 0, 100));
            m_pScoreBar->value = value;
            m_pScoreBar->Draw(CGXDrawType(0));
        }
    }
}

int CFEEndGame::Draw(CGXDrawType type)
{
    CImage* screen = CVideo::pBackBuffer;
    if (!screen)
        return 0;
    if (m_pCategoryButtons) {
        m_pCategoryButtons->Draw(type);
    } else {
        // Without category buttons, a lighter and a darker line one pixel apart are drawn in their
        // place.
        screen->lineColor = CVideo::TrueToHigh(188, 150, 92);
        screen->DrawLine16(CPoint(256, 56), CPoint(731, 55));
        screen->lineColor = CVideo::TrueToHigh(110, 60, 10);
        screen->DrawLine16(CPoint(256, 55), CPoint(731, 54));
    }
    const unsigned short gold = CVideo::TrueToHigh(255, 189, 0);
    const unsigned short white = CVideo::TrueToHigh(255, 255, 255);
    // With no large font the height is 0, and the controller's name moves up to the line where the
    // country's name would stand.
    const int largeHeight = m_pLargeFont ? m_pLargeFont->GetCellHeight() : 0;
    for (int r = 0; r < kRows; ++r) {
        if (!m_pShields[r])
            continue;
        m_pShields[r]->Draw(type);
        const CGXCountryID c = m_RankedCountries[r];
        const int y = 88 + kRowStep * r;
        if (m_pLargeFont) {
            m_pLargeFont->PrintDrop(CCountryDB::IDToName(c), 118, y, screen, gold);
            // Sixteen bytes are enough: the longest result, -2147483648, takes 11 characters and
            // the terminator.
            char score[16];
            std::snprintf(score, sizeof score, "%d", Truncate(m_fRankedValues[r]));
            // 688 is the horizontal centre. Half the font height is subtracted so that the number
            // is centred on 102 in the first row: a cell height of 20 puts its top at 92.
            m_pLargeFont->PrintDropCenter(score, 688, 102 + kRowStep * r - largeHeight / 2, screen, gold);
        }
        if (m_pSmallFont)
            m_pSmallFont->PrintDrop(ControllerOf(c), 118, y + largeHeight, screen, white);
    }
    if (m_pSmallFont) {
        m_pSmallFont->PrintDrop(TextStrings.GetString("VP_COUNTRY"), 118, 70, screen, gold);
        // Stops at m_nColumns, the same count DrawBars uses, so labels and bars stay paired.
        for (int k = 0; k < m_nColumns; ++k)
            m_pSmallFont->PrintDrop(m_szColumnLabels[k], LabelX(k, m_nColumns), 68, screen, gold);
    }
    DrawBars();
    return 0;
}
