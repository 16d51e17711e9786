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
    explicit FixedGraph(std::vector<std::vector<float>> values) : CGXGraph("fixed")
    {
        int n = 0;
        for (const auto& v : values) {
            auto* line = new CGXLine(static_cast<unsigned short>(0xF800 >> n), ("LINE" + std::to_string(n++)).c_str());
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

TEST_F(Graphs, LegendsStandSixToARowAndAClickHidesItsLine)
{
    EXPECT_EQ(CGXGraph::LegendPosition(0).x, 102);
    EXPECT_EQ(CGXGraph::LegendPosition(5).x, 532);
    EXPECT_EQ(CGXGraph::LegendPosition(6).x, 102);  // the seventh starts the next row
    EXPECT_EQ(CGXGraph::LegendPosition(6).y, 425);
    FixedGraph graph({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}});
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
    FixedGraph graph({{1}, {2}});
    EXPECT_EQ(graph.FindLine("line1"), graph.GetLines()[1]);
    EXPECT_EQ(graph.FindLine("LINE7"), nullptr);
}

}  // namespace
}  // namespace reporttest
