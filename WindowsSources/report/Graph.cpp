/*
 * Keeps yearly values as lines, draws them as a scaled chart with clickable legends, and carries
 * them through saved games. A graph owns its lines; for the country graphs, each year end finds a
 * country's line by its tag and appends one value. Drawing places the legends, then derives one
 * scale from the greatest maximum, so that curves and height labels agree. Loading feeds the
 * parsed numbers through the same AddEntry as recording does. The name ties a country, its line
 * and its saved block together, so it has to stay in step with the country's tag.
 */
#include "report/Graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "WindowsCompat/Stricmp.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "nations/Country.h"
#include "report/EndOfYearReport.h"
#include "session/Game.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

namespace {
CFont* Font(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : nullptr; }
bool HaveDisplay() { return CVideo::pBackBuffer && gpFontDB; }
}  // namespace

// ---- Legend ---------------------------------------------------------------------

CGXGraphLegend::CGXGraphLegend(const char* n, unsigned short c) : name(n ? n : ""), colour(c)
{
    popsUp = 0;
    // Off screen until the graph places it.
    position = CPoint(-1000, -1000);
}

void CGXGraphLegend::LoadFace()
{
    // Called from both Update and Draw. Without a display it leaves the picture null, so that a
    // later call tries again.
    if (picture || !HaveDisplay())
        return;
    // AddLine sets a line down before it has a picture. The state is read before the bitmap calls
    // and turned back into a frame after them, so a checked legend also looks checked.
    const int32_t down = state;
    AllocateBitmap(kBitmap);
    SetTotalFrames(4);
    if (down)
        SetDownFrame();
    else
        SetUpFrame();
}

int CGXGraphLegend::Update(CGXEvent* event)
{
    LoadFace();
    if (!picture)
        return 0;
    return CGXBtn::Update(event);
}

void CGXGraphLegend::ChangeName(const char* n) { name = n ? n : ""; }

const char* CGXGraphLegend::GetShownName() const { return TextStrings.GetString(name.c_str()); }

int CGXGraphLegend::GetTotalWidth()
{
    // Matches the width Draw underlines: a box of 12 pixels and a name of 40 give 55.
    CFont* font = Font(kFont);
    return (font ? font->Length(GetShownName()) : 0) + GetWidth() + 3;
}

int CGXGraphLegend::Draw(CGXDrawType type)
{
    CImage* screen = CVideo::pBackBuffer;
    LoadFace();
    if (!screen || !picture)
        return 0;
    const CPoint at = GetPosition();
    const int w = GetWidth(), h = GetHeight();
    int nameWidth = 0;
    if (CFont* font = Font(kFont)) {
        char text[300];
        FormatWith(text, sizeof text, "EYR legend", "%%000%s", {GetShownName()});
        font->Print(text, at.x + w + 3, at.y + h / 2 - font->GetCellHeight() / 2, screen, 0xFFFF);
        nameWidth = font->Length(GetShownName());
    }
    // The line colour belongs to the shared screen image, so it is set before each drawing; Plot
    // does the same.
    screen->lineColor = colour;
    screen->DrawLine16(CPoint(at.x, at.y + h + 1), CPoint(at.x + nameWidth + w + 3, at.y + h + 1));
    screen->DrawLine16(CPoint(at.x, at.y + h), CPoint(at.x + nameWidth + w + 3, at.y + h));
    SetDestinationImage(screen);
    return CGXBtn::Draw(type);
}

// ---- Line ---------------------------------------------------------------------------

CGXLine::CGXLine(unsigned short c, const char* n) : CGXGraphLegend(n, c) { values.reserve(kCapacity); }

float CGXLine::Clamp(float v)
{
    if (!(v > 0.0f))  // below 0, or not a number
        return 0.0f;
    return v > kMaxValue ? kMaxValue : v;
}

void CGXLine::AddEntry(float v)
{
    v = Clamp(v);
    // Tested before the maximum is touched, so that a dropped value cannot stretch the height
    // scale for a point that is not plotted.
    if (static_cast<int>(values.size()) >= kCapacity)
        return;
    values.push_back(v);
    if (v > maximum)
        maximum = v;
}

CLScript* CGXLine::GetScript() { return new CLFloatList(values); }

int CGXLine::ParseFields(CGXParser& parser)
{
    // The numbers are stored one by one through AddEntry, which clamps them and rebuilds the
    // maximum, a value GetScript does not write. They join any values already there, so a load
    // needs an empty line to get the saved series alone.
    std::vector<float> read;
    read.reserve(kCapacity);
    if (parser.ParseListValues(read) != 0)
        parser.ParseError("EYR graph : a line holds only numbers");
    for (float v : read)
        AddEntry(v);
    return 0;
}

void CGXLine::Plot(int first, int last, float scale)
{
    CImage* screen = CVideo::pBackBuffer;
    if (!screen)
        return;
    // Draw passes one end for all lines; a line with fewer values stops at its own last index
    // instead of reading past its values.
    if (GetCount() - 1 < last)
        last = GetCount() - 1;
    // Counts segments, not values. A single value gives 0, draws nothing and never reaches the
    // division below.
    const int n = last - first;
    if (n <= 0)
        return;
    screen->lineColor = colour;
    auto yOf = [&](int j) {
        // Screen y grows downwards, so the value is subtracted. With the axis at 377 and a scale
        // of 0.001, 50,000 lands on 327; 0 would land on 377 and is lifted to 376, just above the
        // axis.
        int py = static_cast<int>(static_cast<float>(originY) - scale * values[static_cast<size_t>(j)]);
        return py > originY - 1 ? originY - 1 : py;
    };
    // Five values make four segments of 130 pixels, with points at x 105, 235, 365, 495 and 625.
    const float step = static_cast<float>(CGXGraph::kPlotWidth) / static_cast<float>(n);
    float px = static_cast<float>(originX);
    for (int i = first; i < last; ++i) {
        screen->DrawLine16Aliased(CPoint(static_cast<int>(px), yOf(i)), CPoint(static_cast<int>(px + step), yOf(i + 1)));
        px += step;
    }
}

// ---- Graph ------------------------------------------------------------------------------

CGXGraph::CGXGraph(const char* text) : CGXPage(text) {}

CGXGraph::~CGXGraph()
{
    for (CGXLine* l : lines)
        delete l;
}

void CGXGraph::AddLine(CGXLine* line)
{
    lines.push_back(line);
    // A line's visibility is the state of its check box, so setting it down is what makes Plot run
    // for it.
    line->Down();
}

CGXLine* CGXGraph::FindLine(const char* name) const
{
    for (CGXLine* l : lines)
        if (Windows::stricmp(l->GetName(), name ? name : "") == 0)
            return l;
    return nullptr;
}

void CGXGraph::GetHeightInfo(char* text, size_t size, int value) { std::snprintf(text, size, "%d", value); }

float CGXGraph::GetTop()
{
    float top = 0.0f;
    for (CGXLine* l : lines)
        if (l->GetMaximum() > top)
            top = l->GetMaximum();
    const float least = GetMinimumMax();
    return least > top ? least : top;
}

CPoint CGXGraph::LegendPosition(int i)
{
    int lx = kFirstLegendX, ly = kFirstLegendY;
    // Six legends fit a row, at x 102 to 532. The seventh would stand at 618, past 600, so index 6
    // gives (102, 425).
    for (int k = 0; k < i; ++k) {
        lx += kLegendStep;
        if (lx > kLegendRightEdge) {
            lx = kFirstLegendX;
            ly += kLegendRow;
        }
    }
    return CPoint(lx, ly);
}

std::vector<CPoint> CGXGraph::LegendPositions(const std::vector<int>& widths)
{
    std::vector<CPoint> at;
    int lx = kFirstLegendX, ly = kFirstLegendY;
    for (size_t k = 0; k < widths.size(); ++k) {
        if (k > 0) {
            // The previous legend's width decides the advance: widths 60, 120 and 50 stand at x
            // 102, 188 and 316, the last one because 120 + 8 exceeds the step of 86.
            lx += std::max(kLegendStep, widths[k - 1] + kLegendGap);
            if (lx > kLegendRightEdge || lx + widths[k] > kPageRightEdge) {
                lx = kFirstLegendX;
                ly += kLegendRow;
            }
        }
        at.emplace_back(lx, ly);
    }
    return at;
}

std::vector<std::pair<std::string, int>> CGXGraph::HeightLabels()
{
    static constexpr int kY[5] = {145, 192, 239, 286, 333};
    const float top = GetTop();
    std::vector<std::pair<std::string, int>> out;
    for (int i = 0; i < 5; ++i) {
        char text[256];
        // Values are cut to whole numbers, so a low top repeats itself: 3 yields 3, 2, 1, 1 and 0,
        // and the second 1, at y 286, is left out. The texts are compared, so an overriding
        // GetHeightInfo decides what counts as equal.
        GetHeightInfo(text, sizeof text, static_cast<int>(top * static_cast<float>(5 - i) / 5.0f));
        bool seen = false;
        for (const auto& l : out)
            seen = seen || Windows::stricmp(l.first.c_str(), text) == 0;
        if (!seen)
            out.emplace_back(text, kY[i]);
    }
    return out;
}

std::vector<int> CGXGraph::YearLabels() const
{
    const int current = CGXGame::GetCurrentDate().year;
    // The start is reckoned back from the first line's count: in 1450 with 30 values the labels
    // are 1420, 1426, 1432, 1438 and 1444. The current year itself is not labelled.
    const float first = lines.empty() ? 1419.0f : static_cast<float>(current - lines.front()->GetCount());
    std::vector<int> out;
    for (int i = 0; i < 5; ++i)
        out.push_back(static_cast<int>((static_cast<float>(current) - first) / 5.0f * static_cast<float>(i) + first));
    return out;
}

int CGXGraph::Update(CGXEvent* event)
{
    for (CGXLine* l : lines)
        if (const int answer = l->Update(event))
            return answer;
    return 0;
}

int CGXGraph::Draw(CGXDrawType type)
{
    CImage* screen = CVideo::pBackBuffer;
    if (!screen)
        return 0;
    if (!vertical) {
        vertical = std::make_unique<CSprite>("GFX/Interface/Eyr/eyr_graph_vline.bmp");
        vertical->MoveTo(100, 110);
        horizontal = std::make_unique<CSprite>("GFX/Interface/Eyr/eyr_graph_hline.bmp");
        horizontal->MoveTo(100, 377);
    }
    CGXPage::Draw(type);
    const int last = lines.empty() ? 0 : lines.back()->GetCount() - 1;
    // Long country names would run into the next legend at the fixed step.
    std::vector<int> widths;
    for (CGXLine* l : lines)
        widths.push_back(l->GetTotalWidth());
    const std::vector<CPoint> at = LegendPositions(widths);
    // Placed anew at every drawing, since a renamed or inserted line changes the widths and the
    // order.
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i]->originX = kOriginX;
        lines[i]->originY = kOriginY;
        lines[i]->MoveTo(at[i].x, at[i].y);
    }
    const float top = GetTop();
    // Lines that are all 0 lie flat on the axis.
    const float scale = top > 0.0f ? static_cast<float>(vertical->GetHeight() - 47) / top : 0.0f;
    // A hidden line still draws its legend, or it could not be checked again. The axes come
    // afterwards and lie over the curves.
    for (CGXLine* l : lines) {
        if (l->IsShown())
            l->Plot(0, last, scale);
        l->Draw(type);
    }
    horizontal->SetDestinationImage(screen);
    horizontal->Draw(type);
    vertical->SetDestinationImage(screen);
    vertical->Draw(type);
    if (CFont* font = Font(kLabelFont)) {
        for (const auto& label : HeightLabels())
            font->Print(label.first.c_str(), 100 - font->Length(label.first.c_str()), label.second, screen, 0xFFFF);
        static constexpr int kX[5] = {103, 220, 335, 450, 565};
        const std::vector<int> years = YearLabels();
        for (int i = 0; i < 5; ++i) {
            char text[32];
            FormatWith(text, sizeof text, "EYR year label", "%%000%d", {years[static_cast<size_t>(i)]});
            font->PrintCenter(text, kX[i], 384, screen, 0xFFFF);
        }
    }
    return 0;
}

CLScript* CGXGraph::GetScript()
{
    // A line without values reads back as it is without its statement: a
    // report whose pages were made but not yet recorded saves as one that
    // was never made, so loading and saving again gives the same text.
    auto* list = new CLSList;
    for (CGXLine* l : lines)
        if (l->GetCount() > 0)
            list->Append(new CLSymbol(new CLIdentifier(l->GetName()), l->GetScript()));
    return list;
}

int CGXGraph::ParseIntoScratch(CGXParser& parser)
{
    // The block has to be read even when its values are unwanted, so that the parser reaches the
    // next statement.
    CGXLine scratch(0, "temp");
    return scratch.ParseFields(parser);
}

int CGXGraph::ParseFields(CGXParser& parser)
{
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r != 1)
            return r;
        CGXLine* line = FindLine(parser.GetLhs().text);
        if (!line)
            parser.ParseError("Unknown line type");
        if (parser.GetRhs().type != TOK_LBRACE)
            parser.ParseError("EYR graph : a line must be a list");
        line->ParseFields(parser);
    }
}

// ---- Major countries -------------------------------------------------------------------------

bool CGXMajorCountryGraph::IsCompared(CGXCountryID id)
{
    const CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
    // Being the report's country is not enough by itself: it must also be among the selectable
    // ones.
    if (!header || !header->m_Selectable.Contains(id))
        return false;
    const CGXCountry* reported = CGXEndOfYearReport::_pCountry;
    return header->GetNation(id) || header->m_nCount == 0 || (reported && reported->GetCountryID() == id);
}

CGXMajorCountryGraph::CGXMajorCountryGraph(const char* text) : CGXGraph(text)
{
    for (CGXCountryID id = 0; id < CGXCountry::kSlots; ++id) {
        if (!CGXCountry::AtSlot(id) || !IsCompared(id))
            continue;
        uint8_t rgb[3] = {};
        CGXCountry::GetCountryColor(id, rgb);
        AddLine(new CGXLine(CVideo::TrueToHigh(rgb[0], rgb[1], rgb[2]), CCountryDB::IDToTag(id)));
    }
}

void CGXMajorCountryGraph::AddAnotherYear()
{
    for (CGXCountryID id = 0; id < CGXCountry::kSlots; ++id) {
        CGXCountry* c = CGXCountry::AtSlot(id);
        if (!c || !IsCompared(id))
            continue;
        // An annexed country keeps its line but gains no more values, and a country without a line
        // is passed over.
        if (CGXLine* line = FindLine(CCountryDB::IDToTag(id)))
            line->AddEntry(GetData(c));
    }
}

void CGXMajorCountryGraph::ChangeGraphs(CGXCountryID newId, CGXCountryID oldId)
{
    // Values and place stay; only the tag changes, and the next year end and the saved game go by
    // the new one.
    if (CGXLine* line = FindLine(CCountryDB::IDToTag(oldId)))
        line->ChangeName(CCountryDB::IDToTag(newId));
}

int CGXMajorCountryGraph::ParseFields(CGXParser& parser)
{
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r != 1)
            return r;
        if (CCountryDB::TagToID(parser.GetLhs().text) == 0)
            parser.ParseError("unknown country tag");
        if (parser.GetRhs().type != TOK_LBRACE)
            parser.ParseError("EYR graph : a line must be a list");
        // The order of the cases matters: an existing line first, then a rebuilt line for a
        // country that is gone, and only then the scratch line for a country that is present but
        // not compared.
        if (CGXLine* line = FindLine(parser.GetLhs().text))
            line->ParseFields(parser);
        else if (CGXLine* gone = LineOfAGoneCountry(parser.GetLhs().text))
            gone->ParseFields(parser);
        else
            ParseIntoScratch(parser);
    }
}

CGXLine* CGXMajorCountryGraph::LineOfAGoneCountry(const char* tag)
{
    // A graph keeps the line of a country that was annexed for the rest of
    // the game, but a loaded game makes its lines from the countries that
    // are left: the line comes back here, in its slot's place among the
    // others, as it was made at the start.
    const CGXCountryID id = CCountryDB::TagToID(tag);
    if (id == 0 || CGXCountry::AtSlot(id))
        return nullptr;
    uint8_t rgb[3] = {};
    CGXCountry::GetCountryColor(id, rgb);
    auto* line = new CGXLine(CVideo::TrueToHigh(rgb[0], rgb[1], rgb[2]), CCountryDB::IDToTag(id));
    // Keeps the lines in rising slot order: with lines for ids 3, 7 and 12, a gone country 9 goes
    // in before 12.
    auto at = lines.begin();
    while (at != lines.end() && CCountryDB::TagToID((*at)->GetName()) <= id)
        ++at;
    lines.insert(at, line);
    line->Down();
    return line;
}
