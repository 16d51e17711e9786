// The report's graphs: what a line keeps, the axis labels, the legends'
// places and clicks, and graphs whose lines are all 0.
#include "ReportFixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "report/Graph.h"
#include "session/Game.h"

namespace reporttest {
namespace {

using Graphs = ReportTest;

TEST(GraphLine, ValuesAreClampedAndALineHoldsEveryYearOfAGame)
{
    struct Case {
        float in, stored;
    } const cases[] = {{3.5f, 3.5f}, {-5.0f, 0.0f}, {2e6f, 1e6f}, {1e6f, 1e6f},
                       {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1e6f}};
    for (const Case& c : cases)
        EXPECT_EQ(CGXLine::Clamp(c.in), c.stored) << c.in;

    CGXLine line(0, "ENG");
    // The start and each year end from 1419 to 1819.
    for (int year = 1418; year <= 1819; ++year)
        line.AddEntry(static_cast<float>(year - 1400));
    EXPECT_EQ(line.GetCount(), 402);
    line.AddEntry(5000.0f);  // a full line drops the value, and the maximum stays
    EXPECT_EQ(line.GetCount(), 402);
    EXPECT_EQ(line.GetMaximum(), 419.0f);
    EXPECT_EQ(line.GetValues().back(), 419.0f);
}

class FixedGraph : public CGXGraph {
public:
    // Lines named LINE0, LINE1, ... unless names are given.
    explicit FixedGraph(std::vector<std::vector<float>> values, std::vector<std::string> names = {})
        : CGXGraph("fixed")
    {
        int n = 0;
        for (const auto& v : values) {
            const std::string name = static_cast<size_t>(n) < names.size() ? names[static_cast<size_t>(n)]
                                                                             : "LINE" + std::to_string(n);
            auto* line = new CGXLine(static_cast<unsigned short>(0xF800 >> n++), name.c_str());
            for (float x : v)
                line->AddEntry(x);
            AddLine(line);
        }
    }
};

TEST_F(Graphs, HeightLabelsArePrintedOnceEach)
{
    FixedGraph graph({{0.0f, 2.0f}, {1.0f, 1.0f}});
    const auto labels = graph.HeightLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], std::make_pair(std::string("2"), 145));
    EXPECT_EQ(labels[1], std::make_pair(std::string("1"), 192));
    EXPECT_EQ(labels[2], std::make_pair(std::string("0"), 286));
    // Hidden lines still set the top of the axis.
    for (CGXLine* line : graph.GetLines())
        line->Up();
    EXPECT_EQ(graph.HeightLabels().size(), 3u);
}

TEST_F(Graphs, LinesThatAreAllZeroLieOnTheAxis)
{
    FixedGraph graph({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}});
    const auto labels = graph.HeightLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].first, "0");
    EXPECT_EQ(graph.Draw(0), 0);  // no division by a top of 0
}

TEST_F(Graphs, AGraphWithoutLinesStartsIn1419AndOneValueDrawsNoSegment)
{
    EXPECT_EQ(FixedGraph({}).YearLabels()[0], 1419);
    FixedGraph graph(std::vector<std::vector<float>>{{4.0f}});
    EXPECT_EQ(graph.Draw(0), 0);
}

TEST_F(Graphs, LongLegendsStandApartAndWithinThePage)
{
    // Names that fit the step keep it: six to a row.
    const std::vector<CPoint> grid = CGXGraph::LegendPositions(std::vector<int>(7, 70));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(grid[static_cast<size_t>(i)], CGXGraph::LegendPosition(i)) << i;
    // A wider legend keeps its width and a gap before the next, and one that
    // would pass the page's right edge starts the next row.
    struct Case {
        std::vector<int> widths;
        std::vector<CPoint> at;
    } const cases[] = {
        {{120, 50, 50}, {{102, 405}, {230, 405}, {316, 405}}},
        {{70, 70, 70, 70, 70, 140}, {{102, 405}, {188, 405}, {274, 405}, {360, 405}, {446, 405}, {532, 405}}},
        {{70, 70, 70, 70, 70, 70, 160, 100},
         {{102, 405}, {188, 405}, {274, 405}, {360, 405}, {446, 405}, {532, 405}, {102, 425}, {270, 425}}},
        {{300, 300, 200}, {{102, 405}, {102, 425}, {410, 425}}},
    };
    for (const Case& c : cases) {
        const std::vector<CPoint> at = CGXGraph::LegendPositions(c.widths);
        ASSERT_EQ(at.size(), c.at.size());
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_EQ(at[i].x, c.at[i].x) << c.widths.size() << " legends, legend " << i;
            EXPECT_EQ(at[i].y, c.at[i].y) << c.widths.size() << " legends, legend " << i;
            EXPECT_LE(at[i].x + c.widths[i], CGXGraph::kPageRightEdge) << i;
            if (i > 0 && at[i].y == at[i - 1].y)
                EXPECT_GE(at[i].x, at[i - 1].x + c.widths[i - 1]) << "legend " << i << " over the one before";
        }
    }
}

TEST_F(Graphs, LegendsStandSixToARowAndAClickHidesItsLine)
{
    EXPECT_EQ(CGXGraph::LegendPosition(0).x, 102);
    EXPECT_EQ(CGXGraph::LegendPosition(5).x, 532);
    EXPECT_EQ(CGXGraph::LegendPosition(6).x, 102);  // the seventh starts the next row
    EXPECT_EQ(CGXGraph::LegendPosition(6).y, 425);
    // Countries whose names fit the step.
    FixedGraph graph({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}},
                     {"ENG", "FRA", "POR", "SPA", "VEN", "SWE", "POL"});
    graph.Draw(0);  // places the legends
    CGXLine* seventh = graph.GetLines()[6];
    EXPECT_EQ(seventh->GetPosition().x, 102);
    EXPECT_EQ(seventh->GetPosition().y, 425);
    EXPECT_TRUE(seventh->IsShown());
    const CPoint at = Centre(seventh);
    auto handle = [&](CGXInputEvent* e) { return graph.Update(e); };
    EXPECT_EQ(InterfaceTest::Send(_CGXEVT_MOUSELBDOWN_, 0, at.x, at.y, handle), 3);
    InterfaceTest::Send(_CGXEVT_MOUSELBUP_, 0, at.x, at.y, handle);
    EXPECT_FALSE(seventh->IsShown());
    EXPECT_TRUE(graph.GetLines()[0]->IsShown());
    InterfaceTest::Send(_CGXEVT_MOUSELBDOWN_, 0, at.x, at.y, handle);
    EXPECT_TRUE(seventh->IsShown());
}

TEST(GraphLine, FindLineIgnoresCase)
{
    FixedGraph graph(std::vector<std::vector<float>>{{1.0f}, {2.0f}});
    EXPECT_EQ(graph.FindLine("line1"), graph.GetLines()[1]);
    EXPECT_EQ(graph.FindLine("LINE7"), nullptr);
}

}  // namespace
}  // namespace reporttest
