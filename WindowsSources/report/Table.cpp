/*
 * Draws and runs sortable tables of text, number and symbol cells with a clickable header, a
 * scrolling list and an optional line of totals. Rows are owned by the table's vector; the list
 * box holds the same pointers, so it has to be emptied before rows are deleted. Show works on rows
 * that have already been added: it sorts them and adds the totals, Update sends events to the
 * header first and then to the list, and Hide deletes the rows. Layout turns the columns into one
 * array of edges that header buttons, cells and frame lines share. Header, list box and artwork
 * are made on demand, so rows can be built and sorted before there is a display.
 */
#include "report/Table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>

#include "WindowsCompat/Stricmp.h"
#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "session/Event.h"

namespace {

// The names of symbols 1 to 45 in their rollover keys. 19 and 20 follow the
// goods types (19 tea, 20 coffee).
constexpr const char* kSymbolNames[EYRSYMBOL_COUNT] = {
    nullptr,   "CLOTH",    "GOLD",     "COTTON",   "FISH",      "FURS",       "GRAIN",
    "IVORY",   "METAL",    "MINERALS", "PRODUCTS_OF_THE_ORIENT", "NAVAL_SUPPLIES", "SALT",
    "SLAVES",  "SPICE",    "SUGAR",    "TOBACCO",  "WINE",      "WOOL",       "TEA",
    "COFFEE",  "SUCCESS",  "FAILURE",  "PROGRESS", "RANK1",     "RANK2",      "RANK3",
    "RANK4",   "RANK5",    "RANK6",    "RANK7",    "INFANTRY",  "CAVALRY",    "ARTILLERY",
    "WARSHIPS", "GALLEYS", "TRANSPORTS", "MANUEVER", "FIRE",    "SHOCK",      "SIEGE",
    "GENERAL", "ADMIRAL",  "CONQUISTADOR", "EXPLORER", "FORTRESS",
};

// The order has to match enum Piece below, because the pieces are loaded by index and drawn by
// enum value: entry 8, the vertical line, is kVertical.
constexpr const char* kTabletPieces[11] = {
    "GFX/Interface/Eyr/eyr_tablet_uleft.bmp",  "GFX/Interface/Eyr/eyr_tablet_ucent.bmp",
    "GFX/Interface/Eyr/eyr_tablet_uright.bmp", "GFX/Interface/Eyr/eyr_tablet_lleft.bmp",
    "GFX/Interface/Eyr/eyr_tablet_lcenter.bmp", "GFX/Interface/Eyr/eyr_tablet_lright.bmp",
    "GFX/Interface/Eyr/eyr_tablet_mleft.bmp",  "GFX/Interface/Eyr/eyr_tablet_mright.bmp",
    "GFX/Interface/Eyr/eyr_tablet_linev.bmp",  "GFX/Interface/Eyr/eyr_tablet_lineh.bmp",
    "GFX/Interface/Eyr/eyr_tablet_center.bmp",
};
enum Piece { kUpperLeft, kUpperT, kUpperRight, kLowerLeft, kLowerT, kLowerRight, kLeftJoint, kRightJoint,
             kVertical, kHorizontal, kCross };

constexpr const char* kSymbolStrip = "GFX/Interface/Eyr/eyr_symbols_strip.bmp";

// Sprites, buttons and the list box wait for both the back buffer and the font database; the
// functions that make them test this again on each call, so they catch up once both exist.
bool HaveDisplay() { return CVideo::pBackBuffer && gpFontDB; }

CFont* Font(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : nullptr; }

// The symbols' rollover texts, looked up once.
const char* SymbolText(int symbol)
{
    static std::string texts[EYRSYMBOL_COUNT];
    static bool filled = false;
    // Symbol 0 has no key, so the loop starts at 1 and entry 0 stays empty. The texts are looked
    // up at the first call and kept from then on.
    if (!filled) {
        for (int s = 1; s < EYRSYMBOL_COUNT; ++s)
            texts[s] = TextStrings.GetString(SymbolRolloverKey(s));
        filled = true;
    }
    return symbol > 0 && symbol < EYRSYMBOL_COUNT ? texts[symbol].c_str() : nullptr;
}

}  // namespace

const char* SymbolRolloverKey(int symbol)
{
    // Each key is built once and kept in static storage, so the returned pointer stays valid.
    // Symbol 1 gives "_EYRSYMBOL_CLOTH_ROLLOVER_"; 0 and numbers out of range give null.
    static std::string keys[EYRSYMBOL_COUNT];
    if (symbol <= 0 || symbol >= EYRSYMBOL_COUNT)
        return nullptr;
    if (keys[symbol].empty())
        keys[symbol] = std::string("_EYRSYMBOL_") + kSymbolNames[symbol] + "_ROLLOVER_";
    return keys[symbol].c_str();
}

// ---- Cells --------------------------------------------------------------------

CGXColumn::CGXColumn() { SetText(""); }

// Each text gets the colour code %000 in front, so "Gold" is stored as "%000Gold". A null counts
// as empty, and a text too long for the buffer is cut.
void CGXColumn::SetText(const char* proper)
{
    std::snprintf(text, sizeof text, "%%000%s", proper ? proper : "");
}

CGXStringColumn::CGXStringColumn(const char* s) { SetText(s); }

// "Greater" means earlier in the alphabet, ignoring case, because Sort puts greater cells first:
// names then run from A to Z in the same direction in which numbers run from high to low. The
// colour code in front is the same on both sides and does not affect the result.
bool CGXStringColumn::operator>(const CGXColumn& other) const { return Windows::stricmp(text, other.GetText()) < 0; }

CGXSymbolColumn::CGXSymbolColumn(int s)
    : symbol(static_cast<EYRSymbol>(s >= 0 && s < EYRSYMBOL_COUNT ? s : 0))
{
}

// The text is rounded to one decimal but the full value is kept, so sorting and totals work on
// 12.34 while the cell shows "12.3".
CGXNumericalColumn::CGXNumericalColumn(float v) : value(v)
{
    char s[64];
    std::snprintf(s, sizeof s, "%.1f", static_cast<double>(v));
    SetText(s);
}

CGXNumericalColumn::CGXNumericalColumn(float v, const char* proper) : value(v) { SetText(proper); }

CGXIntegerColumn::CGXIntegerColumn(int v) : value(v)
{
    char s[32];
    std::snprintf(s, sizeof s, "%d", v);
    SetText(s);
}

namespace {
std::string Formatted(const char* format, float v)
{
    char s[64];
    std::snprintf(s, sizeof s, format, static_cast<double>(v));
    return s;
}
}  // namespace

// The temporary string lives until the base constructor has finished, and SetText has copied it by
// then. 12.5 is shown as "12.50 $".
CGXMoneyColumn::CGXMoneyColumn(float v) : CGXNumericalColumn(v, Formatted("%.2f $", v).c_str()) {}

// A literal percent sign is written with a backslash before it: a percent
// sign and digits would be a colour code.
CGXPercentColumn::CGXPercentColumn(float v) : CGXNumericalColumn(v, Formatted("%.1f\\%%", v).c_str()) {}

const char* CGXFortColumn::FortKey(float level)
{
    static const char* const keys[7] = {"EYRFORT0", "EYRFORT1", "EYRFORT2", "EYRFORT3",
                                        "EYRFORT4", "EYRFORT5", "EYRFORT6"};
    // Written as a negated range so that a NaN also falls back to the first key instead of
    // reaching the cast. Fractions are cut off: 2.9 gives EYRFORT2, while 0.5 and 7.0 both give
    // EYRFORT0.
    if (!(level >= 1.0f && level < 7.0f))
        return keys[0];
    return keys[static_cast<int>(level)];
}

CGXFortColumn::CGXFortColumn(float level) : CGXNumericalColumn(level, TextStrings.GetString(FortKey(level))) {}

// ---- Rows -----------------------------------------------------------------------

CGXTableEntry::CGXTableEntry(int cells, CFont* f, CGXTable* t)
    : CLBMObjectList<CGXColumn*>(cells), font(f), table(t)
{
}

// The row owns its cells. The list is emptied after the deletes so that it holds no dangling
// pointers when the base class is destroyed.
CGXTableEntry::~CGXTableEntry()
{
    for (int i = 0; i < GetCount(); ++i)
        delete (*this)[i];
    RemoveAll();
}

// Takes ownership whether it succeeds or not: a cell the list refuses is deleted here, so the
// caller must not use or delete it after false.
bool CGXTableEntry::Add(CGXColumn* cell)
{
    if (AddTail(cell))
        return true;
    delete cell;
    return false;
}

// The width runs to the right edge of the last cell added, so a row with fewer cells than the
// table has columns is narrower than the table.
int CGXTableEntry::GetWidth() { return table ? table->GetColumnEdge(GetCount()) : 0; }

int CGXTableEntry::Draw(CGXDrawType type)
{
    CImage* screen = CVideo::pBackBuffer;
    if (!screen || !table)
        return 0;
    const int n = GetCount();
    CRect band(x + 4, y + 2, x + table->GetColumnEdge(n) + 1, y + 22);
    // The shared flag flips with each row drawn, which shades every second one. The table clears
    // it before drawing its list, so the first row drawn is unshaded; the totals line carries on
    // the alternation.
    if (CGXTable::transp)
        screen->GammaRect(&band, 6);
    CGXTable::transp = !CGXTable::transp;
    for (int i = 0; i < n; ++i) {
        const CGXColumn& cell = *(*this)[i];
        const int left = table->GetColumnEdge(i), right = table->GetColumnEdge(i + 1);
        if (cell.IsSymbol() && cell.GetSymbol() != EYRSYMBOL_NONE) {
            if (CSprite* strip = table->GetSymbolStrip()) {
                // The strip is shared by all rows and by the header, so frame, destination and
                // position are set anew for each cell. In a column from 100 to 140 a symbol 20
                // wide starts at 110.
                strip->SetFrame(cell.GetSymbol());
                strip->SetDestinationImage(screen);
                strip->MoveTo(x + left + (right - left) / 2 - strip->GetWidth() / 2, y - strip->GetHeight() / 2 + 12);
                strip->Draw(type);
            }
        }
        if (!font)
            continue;
        // Texts start 5 pixels inside the column and are clipped 3 pixels before its right edge,
        // so long names do not run into the next column. Values are centred and printed without a
        // clip rectangle.
        if (!cell.IsValue()) {
            CRect clip(x, y, x + right - 3, y + 28);
            font->Print(cell.GetText(), x + left + 5, y + 6, &clip, screen, 0);
        } else {
            font->PrintCenter(cell.GetText(), x + (left + right) / 2, y + 5, screen, 0xFFFF);
        }
    }
    return 0;
}

// ---- Header ----------------------------------------------------------------------

namespace {
// The face of a column button: four frames of 4 * (width / 4) + 6 pixels.
CGXMenuBtn* ColumnButton(CNewRadioButton& group, int width, int height)
{
    // Rounds the width down to a multiple of 4 and adds 6: a column of 50 gives a frame of 54 and
    // a picture of 216 for the four frames side by side.
    const int frame = 4 * (width / 4) + 6;
    // The group's size before the append serves as the button's number, so buttons are numbered
    // from 0 in column order.
    auto* b = new CGXMenuBtn(4 * frame, std::max(height, 1), group.GetSize());
    b->SetTotalFrames(4);
    b->SetUpFrame();
    // A plain dark face under the title; the whole rectangle takes the click.
    if (b->picture)
        b->picture->Fill16Bit(CVideo::TrueToHigh(58, 44, 28));
    b->rectangleHit = 1;
    b->SetDestinationImage(group.destination);
    group.buttons->Append(b);
    return b;
}
}  // namespace

CGXMenuBtn* CGXTableHeader::AddColumn(const char* title, int width)
{
    // Both vectors get one entry per column, here and in the other overloads, so that an index
    // means the same column in each.
    titles.emplace_back(title ? title : "");
    symbolColumn.push_back(false);
    const int fontHeight = font ? font->GetCellHeight() : 0;
    const int height = fontHeight + 8;
    CGXMenuBtn* b = ColumnButton(*this, width, height);
    if (font && b->picture) {
        static const char* const formats[4] = {"%%000%s", "%%067%s", "%%067%s", "%%555%s"};
        // Frames: up, over, down, disabled.
        const int frame = b->GetWidth();
        const int ty = std::max(0, (height - fontHeight) / 2);
        // The title is painted into the picture once per button state, each frame in its own
        // colour, so no text has to be printed when the button is drawn.
        for (int k = 0; k < 4; ++k) {
            char text[CGXColumn::kTextSize + 8];
            std::snprintf(text, sizeof text, formats[k], title ? title : "");
            font->Print(text, k * frame + 11, ty, b->picture, 0xFFFF);
        }
    }
    return b;
}

// Splits at the space nearest the middle and drops that space. "Total tax income" has 16
// characters and spaces at 5 and 9; 9 is closer to 8, so the result is "Total tax" and "income".
// On a tie the earlier space wins, and a title without a space stays whole with an empty second
// part.
std::pair<std::string, std::string> CGXTableHeader::SplitTitle(const std::string& title)
{
    size_t best = std::string::npos;
    const size_t middle = title.size() / 2;
    for (size_t i = 0; i < title.size(); ++i)
        if (title[i] == ' ' && (best == std::string::npos || (i > middle ? i - middle : middle - i) <
                                                                (best > middle ? best - middle : middle - best)))
            best = i;
    if (best == std::string::npos)
        return {title, ""};
    return {title.substr(0, best), title.substr(best + 1)};
}

CGXMenuBtn* CGXTableHeader::AddColumn(const char* title, int width, CFont* narrow)
{
    if (!narrow)
        return AddColumn(title, width);
    titles.emplace_back(title ? title : "");
    symbolColumn.push_back(false);
    const int fontHeight = font ? font->GetCellHeight() : 0;
    // The height comes from the group's normal font, not the narrow one, so one-line and two-line
    // buttons are equally tall. With a height of 24 and narrow lines of 10 the first line starts
    // at 2.
    const int height = fontHeight + 8;
    CGXMenuBtn* b = ColumnButton(*this, width, height);
    if (b->picture) {
        static const char* const formats[4] = {"%%000%s", "%%067%s", "%%067%s", "%%555%s"};
        const auto [first, second] = SplitTitle(titles.back());
        const int line = narrow->GetCellHeight();
        const int top = std::max(0, (height - 2 * line) / 2);
        const int frame = b->GetWidth();
        for (int k = 0; k < 4; ++k) {
            char text[CGXColumn::kTextSize + 8];
            std::snprintf(text, sizeof text, formats[k], first.c_str());
            narrow->Print(text, k * frame + 6, top, b->picture, 0xFFFF);
            std::snprintf(text, sizeof text, formats[k], second.c_str());
            narrow->Print(text, k * frame + 6, top + line, b->picture, 0xFFFF);
        }
    }
    return b;
}

CGXMenuBtn* CGXTableHeader::AddColumn(EYRSymbol symbol, int width, CGXTable* table)
{
    titles.emplace_back();
    symbolColumn.push_back(true);
    const int height = (font ? font->GetCellHeight() : 0) + 8;
    CGXMenuBtn* b = ColumnButton(*this, width, height);
    CSprite* strip = table ? table->GetSymbolStrip() : nullptr;
    if (strip && b->picture) {
        const int frame = b->GetWidth();
        // The strip also draws the symbols in the rows, so its light is put back after the loop;
        // otherwise the rows would be drawn with the light of the last frame.
        const int oldLight = strip->light;
        for (int k = 0; k < 4; ++k) {
            strip->SetFrame(symbol);
            strip->light = k == 0 ? 0 : 2;
            strip->SetDestinationImage(b->picture);
            strip->MoveTo(k * frame + std::max(0, frame / 2 - strip->GetWidth() / 2), 0);
            strip->Draw(0);
        }
        strip->light = oldLight;
    }
    return b;
}

int CGXTableHeader::Draw(CGXDrawType type)
{
    if (CVideo::pBackBuffer) {
        CRect shade(area.left + 2, area.top + 1, area.right, area.bottom);
        CVideo::pBackBuffer->GammaRect(&shade, 6);
    }
    return CNewRadioButton::Draw(type);
}

// ---- Table -------------------------------------------------------------------------

CFont* CGXTable::HeaderFont() { return Font(kHeaderFont); }
CFont* CGXTable::RowFont() { return Font(kRowFont); }

CGXTable::CGXTable(const char* text, int height) : CGXPage(text), listHeight(height) {}

// DeleteRows empties the list box before it frees the rows; only then is the box itself deleted.
CGXTable::~CGXTable()
{
    DeleteRows();
    if (listBox) {
        listBox->RemoveAll();
        delete listBox;
    }
}

CSprite* CGXTable::GetSymbolStrip()
{
    if (!symbols && HaveDisplay()) {
        symbols = std::make_unique<CSprite>(kSymbolStrip);
        // One frame per symbol value, so a symbol's number is also its frame number.
        symbols->SetTotalFrames(EYRSYMBOL_COUNT);
        symbols->SetLocalPalette(CPalette::FindPalette("eyr_symbols_palette.bmp"));
    }
    return symbols.get();
}

int CGXTable::SymbolWidth()
{
    CSprite* strip = GetSymbolStrip();
    return strip ? strip->GetWidth() : 0;
}

// For text columns the requested width is a minimum: the title plus padding can widen it. With
// narrow titles only the longer half counts. A symbol column keeps its requested width, or takes
// the strip's when 0 was requested.
int CGXTable::ColumnWidth(const Column& c, bool narrow)
{
    if (c.symbol != EYRSYMBOL_NONE)
        return c.requested == 0 ? SymbolWidth() : c.requested;
    CFont* font = HeaderFont();
    CFont* small = narrow ? Font(kNarrowFont) : nullptr;
    if (small) {
        const auto [first, second] = CGXTableHeader::SplitTitle(c.title);
        return std::max(c.requested, std::max(small->Length(first.c_str()), small->Length(second.c_str())) + kPadding);
    }
    const int least = (font ? font->Length(c.title.c_str()) : 0) + kPadding;
    return std::max(c.requested, least);
}

void CGXTable::Layout()
{
    laidOutWithFont = HeaderFont() != nullptr;
    // Titles in one line while the table fits the page, else in two.
    for (bool narrow : {false, true}) {
        narrowTitles = narrow;
        edges[0] = 0;
        // The edges are running sums from 0: widths of 100, 60 and 40 give 0, 100, 160 and 200.
        // There is one more edge than there are columns, and the last one is the table's width.
        for (size_t i = 0; i < columns.size(); ++i)
            edges[i + 1] = edges[i] + ColumnWidth(columns[i], narrow);
        totalWidth = edges[columns.size()];
        if (totalWidth <= kRoom || !Font(kNarrowFont))
            break;
    }
    if (!headerMade)
        return;
    const int sx = GetStartX(), sy = GetStartY();
    int i = 0;
    for (CDrawable* d : *header.buttons) {
        auto* b = static_cast<CGXMenuBtn*>(d);
        // A button can be slightly wider than its column, so it is centred on it: a button of 54
        // over the column from 100 to 150 starts at 98.
        b->groupX = sx + (edges[i] + edges[i + 1]) / 2 - b->GetWidth() / 2;
        b->groupY = sy + 2;
        b->MoveTo(b->groupX, b->groupY);
        ++i;
    }
    bool lastSymbol = !columns.empty() && columns.back().symbol != EYRSYMBOL_NONE;
    header.area = CRect(sx + 1, lastSymbol ? sy : sy + 1, sx + totalWidth, sy + 23);
}

void CGXTable::AddColumn(const char* title, int width, const char* rollover)
{
    // Columns beyond kMaxColumns are ignored without notice, which bounds the edges that Layout
    // writes.
    if (static_cast<int>(columns.size()) >= kMaxColumns)
        return;
    columns.push_back({title ? title : "", EYRSYMBOL_NONE, width, rollover ? rollover : ""});
    // Marks the old buttons as out of date: Layout then computes the edges but leaves the buttons
    // alone, and MakeHeader builds new ones at its next call with a display.
    headerMade = false;
    Layout();
}

void CGXTable::AddColumn(EYRSymbol symbol, int width, const char* rollover)
{
    if (static_cast<int>(columns.size()) >= kMaxColumns)
        return;
    columns.push_back({"", symbol, width, rollover ? rollover : ""});
    headerMade = false;
    Layout();
}

void CGXTable::MakeHeader()
{
    if (headerMade || !HaveDisplay())
        return;
    // The buttons are about to be replaced, so the selected column is remembered and set again on
    // the new ones at the end.
    const int selected = header.selected;
    for (CDrawable* d : *header.buttons)
        delete d;
    header.buttons->RemoveAll();
    header.titles.clear();
    header.symbolColumn.clear();
    header.font = HeaderFont();
    header.destination = CVideo::pBackBuffer;
    // Layout is needed twice. Here it measures the columns with the fonts and symbol strip now
    // available, since the buttons need their widths; once headerMade is set, the second call
    // places the buttons.
    Layout();
    for (size_t i = 0; i < columns.size(); ++i) {
        const int w = edges[i + 1] - edges[i];
        if (columns[i].symbol != EYRSYMBOL_NONE)
            header.AddColumn(columns[i].symbol, w, this);
        else
            header.AddColumn(columns[i].title.c_str(), w, narrowTitles ? Font(kNarrowFont) : nullptr);
    }
    headerMade = true;
    Layout();
    header.SetSelected(selected);
}

CNewListBox* CGXTable::ListBox()
{
    if (listBox || !HaveDisplay() || !RowFont())
        return listBox;
    listBox = new CNewListBox(kListWidth, listHeight, LISTBOX_DARK, 0);
    // Rows may have been added before the box could be made, so a new box starts with all of them.
    RefillList();
    return listBox;
}

void CGXTable::RefillList()
{
    if (!listBox)
        return;
    listBox->RemoveAll();
    for (CGXTableEntry* row : rows)
        listBox->Append(row);
    listBox->ResetPos();
}

// Returns an empty row that the table already owns. The caller adds its cells and must not delete
// it; the pointer is good until DeleteRows.
CGXTableEntry* CGXTable::NewRow()
{
    auto* row = new CGXTableEntry(GetColumnCount(), RowFont(), this);
    AddRow(row);
    return row;
}

CGXRelationEntry* CGXTable::NewRow(CGXCountryID country)
{
    auto* row = new CGXRelationEntry(GetColumnCount(), RowFont(), this, country);
    AddRow(row);
    return row;
}

void CGXTable::AddRow(CGXTableEntry* row)
{
    rows.push_back(row);
    if (listBox)
        listBox->Append(row);
}

void CGXTable::DeleteRows()
{
    if (listBox) {
        // The list and its selection point to the rows, so both are cleared before the rows are
        // freed.
        listBox->RemoveAll();
        listBox->selected = nullptr;
    }
    for (CGXTableEntry* row : rows)
        delete row;
    rows.clear();
    // The totals line is in neither the rows nor the list, so it has to be deleted separately.
    delete bottomLine;
    bottomLine = nullptr;
}

void CGXTable::Sort(int column)
{
    std::list<CGXTableEntry*> sorted;
    for (CGXTableEntry* row : rows) {
        const CGXColumn& cell = row->Cell(column);
        auto at = sorted.begin();
        // Moves past all cells that are greater or equal, so the greatest ends up first and equal
        // cells keep their order. 3, 7, 5 become 7, 5, 3; with order 0 the whole result is
        // reversed to 3, 5, 7, ties included.
        while (at != sorted.end() && !(cell > (*at)->Cell(column)))
            ++at;
        sorted.insert(at, row);
    }
    rows.assign(sorted.begin(), sorted.end());
    if (order == 0)
        std::reverse(rows.begin(), rows.end());
    RefillList();
}

void CGXTable::ClickColumn(int column)
{
    // A click on the column already sorted turns the direction round; another column is sorted in
    // the current direction. The comparison has to come before SetSelected.
    if (column == header.selected)
        order = order ? 0 : 1;
    header.SetSelected(column);
    Sort(column);
}

// The rows must be in place before this runs, because it sorts and totals what is there. It adds
// no rows itself.
void CGXTable::Show()
{
    MakeHeader();
    ListBox();
    Sort(header.selected);
    if (IsBottomLine())
        CreateBottomLine();
}

void CGXTable::Hide()
{
    DeleteRows();
    if (listBox)
        listBox->ResetPos();
}

void CGXTable::CreateBottomLine()
{
    delete bottomLine;
    const int n = GetColumnCount();
    bottomLine = new CGXTableEntry(n, HeaderFont(), this);
    // Without rows there is no cell to tell the kind of each column, so the line stays without
    // cells. It still exists, and Draw still leaves room for it.
    if (rows.empty())
        return;
    std::vector<float> sums(static_cast<size_t>(n), 0.0f);
    for (CGXTableEntry* row : rows)
        for (int j = 0; j < row->GetCount() && j < n; ++j)
            sums[static_cast<size_t>(j)] += row->Cell(j).GetValue();
    // The first row decides how each sum is shown. Text and other non-value columns stay blank,
    // except that a first column of this kind gets the word for the total. Percentages are added
    // like other values: 40 and 60 give 100.0.
    const CGXTableEntry& first = *rows.front();
    for (int i = 0; i < n; ++i) {
        const CGXColumn& cell = first.Cell(i);
        const float sum = sums[static_cast<size_t>(i)];
        if (!cell.IsValue())
            bottomLine->Add(new CGXStringColumn(i == 0 ? TextStrings.GetString("EYRTOTAL") : ""));
        else if (cell.IsMoney())
            bottomLine->Add(new CGXMoneyColumn(sum));
        else if (cell.IsPercent())
            bottomLine->Add(new CGXPercentColumn(sum));
        else
            bottomLine->Add(new CGXNumericalColumn(sum));
    }
}

int CGXTable::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    MakeHeader();
    CNewListBox* list = ListBox();
    if (!list)
        return 0;
    // The list is placed before it gets the event, in the same spot where Draw puts it, so that
    // clicks match what is on the screen.
    list->MoveTo(GetStartX(), GetStartY() + CGXTableHeader::kHeight);
    list->SetScrollBarPos(GetStartX() + totalWidth + 16);
    // The group takes its new selection at the press: the release compares
    // with the column sorted before that press.
    if (event->GetType() == _CGXEVT_MOUSELBDOWN_)
        selectedBeforePress = header.selected;
    const int answer = header.Update(event);
    // Sorting happens when the header answers 3 to the release of the left button. Other events,
    // the press included, go on to the list.
    if (answer == 3 && event->GetType() == _CGXEVT_MOUSELBUP_) {
        if (header.selected == selectedBeforePress)
            order = order ? 0 : 1;
        Sort(header.selected);
        return 3;
    }
    return list->Update(event);
}

// Called by the first Draw that has a back buffer; afterwards the pieces are reused.
void CGXTable::LoadArt()
{
    for (int i = 0; i < 11; ++i)
        pieces[i] = std::make_unique<CSprite>(kTabletPieces[i]);
}

void CGXTable::DrawPiece(int piece, int px, int py, CGXDrawType type)
{
    CSprite& s = *pieces[piece];
    s.SetDestinationImage(CVideo::pBackBuffer);
    s.MoveTo(px, py);
    s.Draw(type);
}

int CGXTable::Draw(CGXDrawType type)
{
    if (!CVideo::pBackBuffer)
        return 0;
    MakeHeader();
    CNewListBox* list = ListBox();
    if (!pieces[0])
        LoadArt();
    const int X = GetStartX(), Y = GetStartY(), W = totalWidth;
    const int n = GetColumnCount();
    const int v = pieces[kVertical]->GetHeight();
    const int hw = pieces[kHorizontal]->GetWidth();
    const int k = bottomLine ? bottomLine->GetHeight() : 0;
    // B is the y of the lower border: header, list and, when there is one, the totals line of
    // height k. B - k is thus the line between list and totals.
    const int B = Y + CGXTableHeader::kHeight + listHeight + k;
    CGXPage::Draw(type);
    if (list) {
        list->SetDestinationImage(CVideo::pBackBuffer);
        list->MoveTo(X, Y + CGXTableHeader::kHeight);
        list->SetScrollBarPos(X + W + 16);
        // Reset for each frame; otherwise an odd number of flips would swap the shaded and
        // unshaded rows from one frame to the next.
        transp = 0;
        list->Draw(type);
    }
    header.SetDestinationImage(CVideo::pBackBuffer);
    header.Draw(type);
    // A piece of no height or width (missing art) draws once, never loops.
    const int step = v > 0 ? v : listHeight + 100;
    const int hstep = hw > 0 ? hw : W + 1;
    if (bottomLine) {
        for (int py = B - k + v; py < B; py += step) {
            DrawPiece(kVertical, X, py, type);
            DrawPiece(kVertical, X + W, py, type);
        }
        // The totals line is placed and drawn apart from the list, so it stays put while the rows
        // scroll.
        bottomLine->MoveTo(X, B - k + 1);
        bottomLine->Draw(type);
    }
    // The outer lines leave a gap at Y + 5 * v for the joints below the header. With v = 5 they
    // are drawn at Y + 5 to Y + 20, the joint goes at Y + 25, and the next loop resumes at Y + 30.
    for (int py = Y + v; py < Y + 5 * v; py += step) {
        DrawPiece(kVertical, X, py, type);
        DrawPiece(kVertical, X + W, py, type);
    }
    for (int py = Y + 6 * v; py < B - k; py += step) {
        DrawPiece(kVertical, X, py, type);
        DrawPiece(kVertical, X + W, py, type);
    }
    DrawPiece(kUpperLeft, X, Y, type);
    DrawPiece(kUpperRight, X + W, Y, type);
    DrawPiece(kLowerLeft, X, B, type);
    DrawPiece(kLowerRight, X + W, B, type);
    for (int i = 0; i < n; ++i) {
        for (int px = edges[i] + hw; px < edges[i + 1]; px += hstep) {
            DrawPiece(kHorizontal, X + px, Y, type);
            DrawPiece(kHorizontal, X + px, Y + 5 * v, type);
            DrawPiece(kHorizontal, X + px, B, type);
            if (bottomLine)
                DrawPiece(kHorizontal, X + px, B - k, type);
        }
        if (i == 0)
            continue;
        // Inner lines run the full height without gaps, so the T pieces and crosses must be drawn
        // after them to lie on top.
        for (int py = Y + v; py < B; py += step)
            DrawPiece(kVertical, X + edges[i], py, type);
        DrawPiece(kUpperT, X + edges[i], Y, type);
        DrawPiece(kLowerT, X + edges[i], B, type);
        DrawPiece(kCross, X + edges[i], Y + 5 * v, type);
        if (bottomLine)
            DrawPiece(kCross, X + edges[i], B - k, type);
    }
    DrawPiece(kLeftJoint, X, Y + 5 * v, type);
    DrawPiece(kRightJoint, X + W, Y + 5 * v, type);
    if (bottomLine) {
        DrawPiece(kLeftJoint, X, B - k, type);
        DrawPiece(kRightJoint, X + W, B - k, type);
    }
    return 0;
}

const char* CGXTable::GetInstantRollover(int px, int py)
{
    // Points from the lower end of the list downwards, the totals line included, have no rollover.
    if (py >= GetStartY() + listHeight + CGXTableHeader::kHeight)
        return nullptr;
    SymbolText(0);
    if (listBox)
        for (CNewListBoxEntry* e : *listBox) {
            // The cast holds because the table puts nothing but its own rows into the list.
            auto* row = static_cast<CGXTableEntry*>(e);
            if (!row->Within(px, py))
                continue;
            // The whole row shares one text, wherever in it the mouse is: that of its rightmost
            // symbol cell. A row without symbols ends the search with null.
            for (int i = row->GetCount() - 1; i >= 0; --i)
                if (row->Cell(i).IsSymbol())
                    return SymbolText(row->Cell(i).GetSymbol());
            return nullptr;
        }
    if (!headerMade)
        return nullptr;
    // The text is returned from this static buffer, so it is overwritten by the next sort
    // rollover, and a long title is cut to fit 255 characters.
    static char sortBy[256];
    int i = 0;
    for (CDrawable* d : *header.buttons) {
        auto* b = static_cast<CGXMenuBtn*>(d);
        if (i < GetColumnCount() && b->Within(px, py)) {
            const Column& c = columns[static_cast<size_t>(i)];
            if (c.symbol == EYRSYMBOL_NONE) {
                std::snprintf(sortBy, sizeof sortBy, "%s %s", TextStrings.GetString("EYRSORTBY"), c.title.c_str());
                return sortBy;
            }
            return c.rollover.empty() ? nullptr : c.rollover.c_str();
        }
        ++i;
    }
    return nullptr;
}
