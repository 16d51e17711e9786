// The report's tables: sorting and its reversal for every kind of cell,
// column widths, the totals row, the rollovers of symbols and headers, and a
// click on a header button through the table's own input.
#include "ReportFixture.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "report/Table.h"

namespace reporttest {
namespace {

using Tables = ReportTest;

// A table of two columns: the key under test and the row's name.
class KeyedTable : public CGXTable {
public:
    KeyedTable() : CGXTable("keyed", 300)
    {
        AddColumn("Key", 0);
        AddColumn("Name", 0);
    }
    template <class Make>
    void AddRows(const std::vector<std::string>& names, Make make)
    {
        for (size_t i = 0; i < names.size(); ++i) {
            CGXTableEntry* row = NewRow();
            row->Add(make(static_cast<int>(i)));
            row->Add(new CGXStringColumn(names[i].c_str()));
        }
    }
    std::vector<std::string> Order() const
    {
        std::vector<std::string> out;
        for (CGXTableEntry* row : GetRows())
            out.push_back(std::string(row->Cell(1).GetText()).substr(4));
        return out;
    }
};

// Keys of rows a to e: a and c equal, b the first in the kind's order, d
// and e equal and last.
struct KindCase {
    const char* kind;
    CGXColumn* (*make)(int);
};
CGXColumn* Number(int i) { return new CGXNumericalColumn(std::vector<float>{5, 9, 5, 1, 1}[static_cast<size_t>(i)]); }
CGXColumn* Integer(int i) { return new CGXIntegerColumn(std::vector<int>{5, 9, 5, 1, 1}[static_cast<size_t>(i)]); }
CGXColumn* Money(int i) { return new CGXMoneyColumn(std::vector<float>{5, 9, 5, 1, 1}[static_cast<size_t>(i)]); }
CGXColumn* Percent(int i) { return new CGXPercentColumn(std::vector<float>{5, 9, 5, 1, 1}[static_cast<size_t>(i)]); }
CGXColumn* Text(int i) { return new CGXStringColumn(std::vector<const char*>{"m", "A", "M", "z", "Z"}[static_cast<size_t>(i)]); }
CGXColumn* Symbol(int i) { return new CGXSymbolColumn(std::vector<int>{5, 2, 5, 9, 9}[static_cast<size_t>(i)]); }

TEST_F(Tables, EqualKeysKeepTheirOrderAndTwoClicksReverseThemForEveryKind)
{
    const KindCase cases[] = {{"numerical", Number}, {"integer", Integer}, {"money", Money},
                              {"percent", Percent},  {"string", Text},     {"symbol", Symbol}};
    for (const KindCase& k : cases) {
        KeyedTable t;
        t.AddRows({"a", "b", "c", "d", "e"}, k.make);
        t.Show();
        EXPECT_EQ(t.Order(), (std::vector<std::string>{"b", "a", "c", "d", "e"})) << k.kind;
        t.ClickColumn(0);  // the same column: reversed, equal rows too
        EXPECT_EQ(t.Order(), (std::vector<std::string>{"e", "d", "c", "a", "b"})) << k.kind;
        t.ClickColumn(0);  // back in order; equal rows keep the order they just had
        EXPECT_EQ(t.Order(), (std::vector<std::string>{"b", "c", "a", "e", "d"})) << k.kind;
        t.ClickColumn(1);  // another column: sorted by it, order flag unchanged
        EXPECT_EQ(t.Order(), (std::vector<std::string>{"a", "b", "c", "d", "e"})) << k.kind;
        EXPECT_EQ(t.GetOrder(), 1) << k.kind;
    }
}

TEST_F(Tables, AColumnIsAtLeastItsTitleAndTwelvePixelsWide)
{
    CFont* font = CGXTable::HeaderFont();
    ASSERT_NE(font, nullptr);
    const char* title = "Tax rate";
    const int least = font->Length(title) + 12;
    ASSERT_GT(least, 30);
    ASSERT_LT(least, 80);
    CGXTable t("widths", 100);
    t.AddColumn(title, 30);
    t.AddColumn(title, 0);
    t.AddColumn(title, 80);
    EXPECT_EQ(t.GetColumnEdge(1), least);
    EXPECT_EQ(t.GetColumnEdge(2), 2 * least);
    EXPECT_EQ(t.GetColumnEdge(3), 2 * least + 80);
    EXPECT_EQ(t.GetTotalWidth(), 2 * least + 80);
    // The table stands centred on the page's reference point.
    EXPECT_EQ(t.GetStartX(), CGXPage::kStartX - (2 * least + 80) / 2);
}

class TotalledTable : public CGXTable {
public:
    TotalledTable() : CGXTable("totals", 100)
    {
        for (const char* title : {"Name", "Ducats", "Men", "Share", "Rate", "Mark"})
            AddColumn(title, 0);
    }
    bool IsBottomLine() override { return true; }
    void Row(const char* name, float ducats, int men, float share, float rate, int mark)
    {
        CGXTableEntry* row = NewRow();
        row->Add(new CGXStringColumn(name));
        row->Add(new CGXMoneyColumn(ducats));
        row->Add(new CGXIntegerColumn(men));
        row->Add(new CGXPercentColumn(share));
        row->Add(new CGXNumericalColumn(rate));
        row->Add(new CGXSymbolColumn(mark));
    }
};

TEST_F(Tables, TheTotalsRowSumsEachColumnInTheKindOfItsFirstCell)
{
    TotalledTable t;
    t.Row("a", 1.25f, 3, 40.0f, 0.5f, 4);
    t.Row("b", 2.5f, 4, 60.0f, 1.0f, 7);
    t.Show();
    CGXTableEntry* total = t.GetBottomLine();
    ASSERT_NE(total, nullptr);
    ASSERT_EQ(total->GetCount(), 6);
    EXPECT_EQ(std::string(total->Cell(0).GetText()), std::string("%000") + TextStrings.GetString("EYRTOTAL"));
    EXPECT_STREQ(total->Cell(1).GetText(), "%0003.75 $");
    EXPECT_STREQ(total->Cell(2).GetText(), "%0007.0");  // integers total with one decimal
    EXPECT_STREQ(total->Cell(3).GetText(), "%000100.0\\%");
    EXPECT_STREQ(total->Cell(4).GetText(), "%0001.5");
    EXPECT_STREQ(total->Cell(5).GetText(), "%000");  // a symbol column adds nothing
    EXPECT_TRUE(total->Cell(1).IsMoney());
    // The totals row is no row of the list: not sorted, not counted.
    EXPECT_EQ(t.GetRows().size(), 2u);
    t.Hide();
    EXPECT_TRUE(t.GetRows().empty());
    EXPECT_EQ(t.GetBottomLine(), nullptr);
    // An empty table's totals row has no cells.
    t.Show();
    ASSERT_NE(t.GetBottomLine(), nullptr);
    EXPECT_EQ(t.GetBottomLine()->GetCount(), 0);
}

TEST_F(Tables, FortressLevelsReadAsTheirWholeNumber)
{
    struct Case {
        float level;
        const char* key;
    } const cases[] = {{3.7f, "EYRFORT3"}, {0.0f, "EYRFORT0"}, {7.0f, "EYRFORT0"}, {1.0f, "EYRFORT1"},
                       {6.9f, "EYRFORT6"}, {-1.0f, "EYRFORT0"}, {NAN, "EYRFORT0"}};
    for (const Case& c : cases) {
        CGXFortColumn cell(c.level);
        EXPECT_EQ(std::string(cell.GetText()), std::string("%000") + TextStrings.GetString(c.key)) << c.level;
    }
    EXPECT_TRUE(CGXFortColumn(4.0f) > CGXFortColumn(3.0f));
}

TEST_F(Tables, SymbolsAndHeadersHaveRolloversAndNothingBelowTheList)
{
    CGXTable t("rollovers", 100);
    t.AddColumn("Province", 0);
    t.AddColumn(EYRSYMBOL_INFANTRY, 0, "infantry here");
    CGXTableEntry* row = t.NewRow();
    row->Add(new CGXStringColumn("Leon"));
    row->Add(new CGXSymbolColumn(EYRSYMBOL_TEA));
    t.Show();
    t.Draw(0);  // the list places its rows
    const int rowY = row->y + 5, rowX = row->x + 10;
    // Symbol 19 is the tea of the goods types.
    EXPECT_STREQ(t.GetInstantRollover(rowX, rowY), TextStrings.GetString("_EYRSYMBOL_TEA_ROLLOVER_"));
    EXPECT_STREQ(SymbolRolloverKey(20), "_EYRSYMBOL_COFFEE_ROLLOVER_");
    CDrawable* first = *t.GetHeader().buttons->Begin();
    CDrawable* second = *t.GetHeader().buttons->Begin().Next();
    const CPoint a = Centre(static_cast<CSprite*>(first));
    const CPoint b = Centre(static_cast<CSprite*>(second));
    EXPECT_EQ(std::string(t.GetInstantRollover(a.x, a.y)), std::string(TextStrings.GetString("EYRSORTBY")) + " Province");
    EXPECT_STREQ(t.GetInstantRollover(b.x, b.y), "infantry here");
    EXPECT_EQ(t.GetInstantRollover(rowX, t.GetStartY() + 100 + 24), nullptr);
}

TEST_F(Tables, AClickOnAHeaderButtonSortsAndASecondReverses)
{
    KeyedTable t;
    t.AddRows({"a", "b", "c"}, [](int i) { return new CGXIntegerColumn(i); });
    t.Show();
    EXPECT_EQ(t.Order(), (std::vector<std::string>{"c", "b", "a"}));
    auto click = [&](int column) {
        auto it = t.GetHeader().buttons->Begin();
        for (int i = 0; i < column; ++i)
            it = it.Next();
        const CPoint at = Centre(static_cast<CSprite*>(*it));
        auto handle = [&](CGXInputEvent* e) { return t.Update(e); };
        InterfaceTest::Send(_CGXEVT_MOUSELBDOWN_, 0, at.x, at.y, handle);
        return InterfaceTest::Send(_CGXEVT_MOUSELBUP_, 0, at.x, at.y, handle);
    };
    EXPECT_EQ(click(1), 3);
    EXPECT_EQ(t.GetSortColumn(), 1);
    EXPECT_EQ(t.Order(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(click(1), 3);
    EXPECT_EQ(t.Order(), (std::vector<std::string>{"c", "b", "a"}));
    // The order survives hiding: the next showing sorts the same way.
    t.Hide();
    t.AddRows({"x", "y"}, [](int i) { return new CGXIntegerColumn(i); });
    t.Show();
    EXPECT_EQ(t.Order(), (std::vector<std::string>{"y", "x"}));
}

}  // namespace
}  // namespace reporttest
