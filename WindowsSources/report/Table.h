// The report's tables: rows of cells under a header of column buttons. A
// click on a header button sorts the rows by its column, a second click on
// the same column reverses them; the rows scroll in a dark list box; a table
// may end in a totals row; icons of one symbol strip stand in cells and in
// header buttons, each with a rollover text; tablet art frames the whole.
//
// A concrete table adds its columns in its constructor and builds its rows
// in Show from the report's country, then calls CGXTable::Show (sort, totals
// row); Hide deletes the rows. The rows are the table's own list, in shown
// order; the list box is their view, made when the table is first on
// screen, so a game without a display builds and sorts its tables too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interface/ListBox.h"
#include "interface/Slider.h"
#include "report/LBMObjectList.h"
#include "report/Page.h"

class CFont;
class CGXTable;

// The icons of the symbol strip; frame n shows symbol n, 0 is none.
enum EYRSymbol : int32_t {
    EYRSYMBOL_NONE = 0,
    // 1 to 20: the trade goods, numbered as the goods types.
    EYRSYMBOL_TEA = 19,
    EYRSYMBOL_COFFEE = 20,
    EYRSYMBOL_SUCCESS = 21,
    EYRSYMBOL_FAILURE = 22,
    EYRSYMBOL_PROGRESS = 23,
    EYRSYMBOL_RANK1 = 24,
    EYRSYMBOL_RANK7 = 30,
    EYRSYMBOL_INFANTRY = 31,
    EYRSYMBOL_CAVALRY = 32,
    EYRSYMBOL_ARTILLERY = 33,
    EYRSYMBOL_WARSHIPS = 34,
    EYRSYMBOL_GALLEYS = 35,
    EYRSYMBOL_TRANSPORTS = 36,
    EYRSYMBOL_MANUEVER = 37,
    EYRSYMBOL_FIRE = 38,
    EYRSYMBOL_SHOCK = 39,
    EYRSYMBOL_SIEGE = 40,
    EYRSYMBOL_GENERAL = 41,
    EYRSYMBOL_FORTRESS = 45,
    EYRSYMBOL_COUNT = 46,
};

// The rollover text key of a symbol ("_EYRSYMBOL_<name>_ROLLOVER_"); null
// for 0 and numbers outside the strip.
const char* SymbolRolloverKey(int symbol);

// One cell: its display text (the colour code "%000", black, then the text
// proper) and, by kind, a value.
class CGXColumn {
public:
    static constexpr int kTextSize = 256;
    CGXColumn();
    virtual ~CGXColumn() = default;
    virtual float GetValue() const { return 0.0f; }
    // Orders the rows of a sort: true when this cell goes before the other.
    virtual bool operator>(const CGXColumn&) const { return false; }
    virtual bool IsValue() const { return false; }
    virtual bool IsSymbol() const { return false; }
    virtual bool IsMoney() const { return false; }
    virtual bool IsPercent() const { return false; }
    virtual EYRSymbol GetSymbol() const { return EYRSYMBOL_NONE; }
    const char* GetText() const { return text; }

protected:
    // The text proper after the colour code.
    void SetText(const char* proper);
    char text[kTextSize];
};

class CGXStringColumn : public CGXColumn {
public:
    explicit CGXStringColumn(const char* s);
    // Alphabetical, case-insensitive, over the whole text.
    bool operator>(const CGXColumn& other) const override;
};

class CGXSymbolColumn : public CGXColumn {
public:
    explicit CGXSymbolColumn(int symbol);
    bool IsSymbol() const override { return true; }
    EYRSymbol GetSymbol() const override { return symbol; }
    // The smaller number first.
    bool operator>(const CGXColumn& other) const override { return symbol < other.GetSymbol(); }

private:
    EYRSymbol symbol;
};

class CGXNumericalColumn : public CGXColumn {
public:
    explicit CGXNumericalColumn(float v);
    float GetValue() const override { return value; }
    bool IsValue() const override { return true; }
    // The greater value first; a NaN is never greater.
    bool operator>(const CGXColumn& other) const override { return value > other.GetValue(); }

protected:
    // For kinds that write their own text.
    CGXNumericalColumn(float v, const char* proper);
    float value;
};

class CGXIntegerColumn : public CGXColumn {
public:
    explicit CGXIntegerColumn(int v);
    float GetValue() const override { return static_cast<float>(value); }
    bool IsValue() const override { return true; }
    bool operator>(const CGXColumn& other) const override { return GetValue() > other.GetValue(); }

private:
    int32_t value;
};

class CGXMoneyColumn : public CGXNumericalColumn {
public:
    explicit CGXMoneyColumn(float v);
    bool IsMoney() const override { return true; }
};

class CGXPercentColumn : public CGXNumericalColumn {
public:
    explicit CGXPercentColumn(float v);
    bool IsPercent() const override { return true; }
};

// A fortress level: sorted by the level, shown as the text of "EYRFORT1" to
// "EYRFORT6", and "EYRFORT0" for any other level.
class CGXFortColumn : public CGXNumericalColumn {
public:
    explicit CGXFortColumn(float level);
    static const char* FortKey(float level);
};

// One row: its cells in column order, drawn in alternating bands.
class CGXTableEntry : public CNewListBoxEntry, public CLBMObjectList<CGXColumn*> {
public:
    static constexpr int kHeight = 20;
    CGXTableEntry(int cells, CFont* font, CGXTable* table);
    ~CGXTableEntry() override;
    CGXTableEntry(const CGXTableEntry&) = delete;
    CGXTableEntry& operator=(const CGXTableEntry&) = delete;

    int Draw(CGXDrawType type) override;
    int GetHeight() override { return kHeight; }
    int GetWidth() override;
    void HighlightOn(int) override {}
    void HighlightOff() override {}
    // The cell appended; a cell beyond the capacity is deleted. False then.
    bool Add(CGXColumn* cell);
    // The cell in column i; the first for a column outside the row.
    const CGXColumn& Cell(int i) const { return *(*this)[i]; }

    CFont* font = nullptr;
    CGXTable* table = nullptr;
};

// A row that stands for a country (the relations tables).
class CGXRelationEntry : public CGXTableEntry {
public:
    CGXRelationEntry(int cells, CFont* font, CGXTable* table, CGXCountryID country)
        : CGXTableEntry(cells, font, table), country(country)
    {
    }
    CGXCountryID country;
};

// The header: a radio group of column buttons whose selected value is the
// sort column.
class CGXTableHeader : public CNewRadioButton {
public:
    static constexpr int kHeight = 24;
    // A column button of a text column `width` wide; the title printed into
    // its four frames (black, the down and over colour, the disabled grey).
    CGXMenuBtn* AddColumn(const char* title, int width);
    // The same with the title in two lines of `narrow` (a smaller font), as
    // a table too wide for the page prints it.
    CGXMenuBtn* AddColumn(const char* title, int width, CFont* narrow);
    // A title split at the space nearest its middle (the second line empty
    // without a space).
    static std::pair<std::string, std::string> SplitTitle(const std::string& title);
    // A column button showing the symbol, its light raised on the down,
    // over and disabled frames.
    CGXMenuBtn* AddColumn(EYRSymbol symbol, int width, CGXTable* table);
    int Draw(CGXDrawType type) override;
    int GetHeight() const { return kHeight; }

    CFont* font = nullptr;
    CRect area;
    std::vector<std::string> titles;  // empty for a symbol column
    std::vector<bool> symbolColumn;
};

class CGXTable : public CGXPage {
public:
    static constexpr int kMaxColumns = 11;
    static constexpr int kListWidth = 520;
    static constexpr int kPadding = 12;
    // The widest a table may be: the book's page around its middle. A
    // wider one prints its titles in two lines of the narrow font.
    static constexpr int kRoom = 660;
    static constexpr const char* kNarrowFont = "GFX/fonts/arial10.bmp";
    static constexpr const char* kHeaderFont = "GFX/fonts/garamond14bold.bmp";
    static constexpr const char* kRowFont = "GFX/fonts/garamond14.bmp";

    CGXTable(const char* title, int listHeight);
    ~CGXTable() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    // Sorts by the current sort column, then adds the totals row.
    void Show() override;
    // The rows go; the view returns to the top.
    void Hide() override;
    int GetStartX() override { return x - totalWidth / 2; }
    int GetStartY() override { return y; }
    const char* GetInstantRollover(int x, int y) override;
    virtual bool IsBottomLine() { return false; }
    virtual void CreateBottomLine();

    // A text column: at least the title's width in the header font plus 12
    // pixels wide (0 means exactly that).
    void AddColumn(const char* title, int width, const char* rollover = nullptr);
    // A symbol column: width 0 means one frame of the symbol strip.
    void AddColumn(EYRSymbol symbol, int width, const char* rollover);
    // Sorts the rows by the column, in the order of the order flag: the
    // first of equal rows keeps its place.
    void Sort(int column);
    // The click on the header of column `column`: the same column a second
    // time flips the order.
    void ClickColumn(int column);

    // A new row of as many cells as there are columns, in the row font; the
    // table owns it from here and shows it after the rows before it.
    CGXTableEntry* NewRow();
    CGXRelationEntry* NewRow(CGXCountryID country);
    void AddRow(CGXTableEntry* row);

    int GetColumnCount() const { return static_cast<int>(columns.size()); }
    int GetColumnEdge(int i) const { return i >= 0 && i <= kMaxColumns ? edges[i] : 0; }
    int GetTotalWidth() const { return totalWidth; }
    int GetListHeight() const { return listHeight; }
    int GetSortColumn() const { return header.selected; }
    int GetOrder() const { return order; }
    const std::vector<CGXTableEntry*>& GetRows() const { return rows; }
    CGXTableEntry* GetBottomLine() const { return bottomLine; }
    CNewListBox* GetListBox() const { return listBox; }
    CGXTableHeader& GetHeader() { return header; }
    CSprite* GetSymbolStrip();
    // The width of one frame of the symbol strip (its data decides it).
    int SymbolWidth();
    // The header's and the rows' fonts (null without a display).
    static CFont* HeaderFont();
    static CFont* RowFont();
    // The row-band flag shared by every table's rows while drawing.
    static inline int transp = 0;

protected:
    // The table's view: made once there is a display; the rows joined in
    // their order.
    CNewListBox* ListBox();
    void RefillList();
    // The header's buttons, made once there is a display.
    void MakeHeader();

private:
    struct Column {
        std::string title;     // a text column's title
        EYRSymbol symbol;      // a symbol column's symbol
        int requested;         // the width asked for
        std::string rollover;  // the button's rollover text
    };
    int ColumnWidth(const Column& c, bool narrow = false);
    void Layout();
    void DeleteRows();
    void LoadArt();
    void DrawPiece(int piece, int px, int py, CGXDrawType type);

    CGXTableHeader header;
    CGXTableEntry* bottomLine = nullptr;  // owned
    CNewListBox* listBox = nullptr;       // owned, its rows not
    int32_t totalWidth = 0;
    int32_t listHeight = 0;
    int32_t order = 1;
    int32_t selectedBeforePress = 0;
    int32_t edges[kMaxColumns + 1] = {};
    std::vector<Column> columns;
    std::vector<CGXTableEntry*> rows;  // owned, in shown order
    bool headerMade = false;
    bool laidOutWithFont = false;
    bool narrowTitles = false;
    std::unique_ptr<CSprite> symbols;
    std::unique_ptr<CSprite> pieces[11];
};
