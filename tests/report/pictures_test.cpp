// A graph page and a table page of the book as the player sees them, drawn
// into the back buffer and compared with their goldens: the wealth graph of
// three countries over ten years with one line hidden by a click on its
// legend, and a province value table sorted by its tax column.
//
// To remake the goldens after an intended change of the drawing (look at the
// new pictures before committing them):
//   VT2_REMAKE_GOLDEN=1 build/asan/bin/test_report --gtest_filter='ReportPictures.*'
#include "ReportFixture.h"

#include <cstdlib>
#include <string>

#include "../golden/GoldenPicture.h"
#include "graphics/Video.h"
#include "report/Graph.h"
#include "report/Table.h"
#include "session/Timer.h"

namespace reporttest {
namespace {

class ReportPictures : public ReportTest {
protected:
    void Compare(const char* name)
    {
        golden::Picture got;
        got.width = CVideo::pBackBuffer->width;
        got.height = CVideo::pBackBuffer->height;
        got.rgb.resize(static_cast<size_t>(got.width) * got.height * 3);
        for (int y = 0; y < got.height; ++y)
            for (int x = 0; x < got.width; ++x) {
                const uint16_t v = Pixel(x, y);
                uint8_t* px = &got.rgb[(static_cast<size_t>(y) * got.width + x) * 3];
                px[0] = static_cast<uint8_t>(((v >> 11) & 31) * 255 / 31);
                px[1] = static_cast<uint8_t>(((v >> 5) & 63) * 255 / 63);
                px[2] = static_cast<uint8_t>((v & 31) * 255 / 31);
            }
        const std::string path = std::string(VT2_TEST_SOURCE_DIR) + "/golden/" + name + ".bmp";
        if (std::getenv("VT2_REMAKE_GOLDEN")) {
            golden::WriteBmp24(path, got);
            GTEST_SKIP() << "remade " << path;
        }
        golden::Picture want, diff;
        ASSERT_TRUE(golden::ReadBmp24(golden::ReadAll(path), &want)) << path;
        const std::string why = golden::CompareWithTolerance(got, want, &diff);
        if (!why.empty()) {
            const std::string diffPath = (std::filesystem::temp_directory_path() / (std::string(name) + "_diff.bmp")).string();
            golden::WriteBmp24(diffPath, diff);
            ADD_FAILURE() << name << " differs from " << path << ": " << why << "; the differences are in " << diffPath;
        }
    }
};

class WealthGraph : public CGXGraph {
public:
    WealthGraph() : CGXGraph("Wealth")
    {
        pageNumber = 4;
        const struct {
            const char* tag;
            int r, g, b;
            float start, step;
        } lines[] = {{"SPA", 230, 200, 40, 120, 35}, {"POR", 40, 160, 60, 80, 12}, {"ENG", 200, 40, 40, 60, 48}};
        for (const auto& l : lines) {
            auto* line = new CGXLine(CVideo::TrueToHigh(l.r, l.g, l.b), l.tag);
            for (int year = 0; year <= 10; ++year)
                line->AddEntry(l.start + l.step * static_cast<float>(year) + static_cast<float>((year * 37) % 23));
            AddLine(line);
        }
    }
};

TEST_F(ReportPictures, TheWealthGraphWithOneLineHidden)
{
    ASSERT_NE(gpTimer, nullptr);
    gpTimer->SetDate(CDate(0, 0, 1502));  // ten years after the first value
    WealthGraph graph;
    graph.Draw(0);  // places the legends
    CGXLine* portugal = graph.FindLine("POR");
    const CPoint at = Centre(portugal);
    auto handle = [&](CGXInputEvent* e) { return graph.Update(e); };
    InterfaceTest::Send(_CGXEVT_MOUSELBDOWN_, 0, at.x, at.y, handle);
    InterfaceTest::Send(_CGXEVT_MOUSELBUP_, 0, at.x, at.y, handle);
    ASSERT_FALSE(portugal->IsShown());
    CVideo::pBackBuffer->Fill16Bit(0);
    graph.Draw(0);
    Compare("wealth_graph");
}

class ProvinceValues : public CGXTable {
public:
    ProvinceValues() : CGXTable("Province values", 300)
    {
        pageNumber = 12;
        AddColumn("Province", 80);
        AddColumn("Province tax", 0);
        AddColumn("Manpower", 0);
        AddColumn("Production value", 0);
        AddColumn("Goods", 0);
    }
    bool IsBottomLine() override { return true; }
    void Show() override
    {
        const struct {
            const char* name;
            float tax, men, production;
            int goods;
        } rows[] = {{"Leon", 4.5f, 2, 36.0f, 6},  {"Castilla", 7.25f, 3, 52.5f, 18},
                    {"Toledo", 5.0f, 2, 40.0f, 17}, {"Andalucia", 6.75f, 4, 61.0f, 19},
                    {"Granada", 3.5f, 1, 24.0f, 15}};
        for (const auto& r : rows) {
            CGXTableEntry* row = NewRow();
            row->Add(new CGXStringColumn(r.name));
            row->Add(new CGXMoneyColumn(r.tax));
            row->Add(new CGXNumericalColumn(r.men));
            row->Add(new CGXMoneyColumn(r.production));
            row->Add(new CGXSymbolColumn(r.goods));
        }
        CGXTable::Show();
    }
};

TEST_F(ReportPictures, TheProvinceValueTableSortedByTax)
{
    ProvinceValues table;
    table.Show();
    table.ClickColumn(1);
    table.Draw(0);
    Compare("province_value_table");
}

}  // namespace
}  // namespace reporttest
