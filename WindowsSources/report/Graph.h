// The report's graphs: lines of yearly values, each with a legend check box
// in its own colour; unchecking a legend hides its line. The height axis is
// scaled to the greatest value of all lines and labelled at five heights,
// the year axis at five years. CGXMajorCountryGraph compares the countries
// the scenario offers for play, one line per country named by its tag.
//
// A line keeps every yearly value of a game: the start and each year end
// from 1419 to 1819 (the clock stops on the first day of 1820), 402 values.
// The legends' pictures are loaded when the graph is first on screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interface/Button.h"
#include "report/Page.h"

class CGXCountry;
class CLSList;

// A check box that stays down or up after a click, with the name it shows
// (a text key or a country tag) and the colour of its line.
class CGXGraphLegend : public CGXBtn {
public:
    static constexpr const char* kBitmap = "GFX/Interface/Eyr/eyr_btn_check_false.bmp";
    static constexpr const char* kFont = "GFX/fonts/garamond14.bmp";
    CGXGraphLegend(const char* name, unsigned short colour);

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void ChangeName(const char* name);
    const char* GetName() const { return name.c_str(); }
    // The shown name (the localised text of the name).
    const char* GetShownName() const;
    // The name's width in the legend font, plus the box and 3 pixels.
    int GetTotalWidth();
    unsigned short GetColour() const { return colour; }
    // The box's picture, once there is a display.
    void LoadFace();

protected:
    std::string name;
    unsigned short colour;
};

class CGXLine : public CGXGraphLegend {
public:
    static constexpr int kCapacity = 402;
    static constexpr float kMaxValue = 1000000.0f;

    CGXLine(unsigned short colour, const char* name);

    // The values after the opening brace, to the closing brace (0,
    // consumed); anything but numbers and commas is a parse error.
    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript();
    // Clamped to 0 .. 1,000,000 (not a number gives 0) and appended; a full
    // line drops it. The maximum follows the kept values.
    void AddEntry(float value);
    void Plot(int first, int last, float scale);
    // Stored as AddEntry stores it.
    static float Clamp(float value);

    const std::vector<float>& GetValues() const { return values; }
    int GetCount() const { return static_cast<int>(values.size()); }
    float GetMaximum() const { return maximum; }
    bool IsShown() const { return isDown(); }

    int32_t originX = 0;
    int32_t originY = 0;

private:
    std::vector<float> values;
    float maximum = 0.0f;
};

class CGXGraph : public CGXPage {
public:
    static constexpr int kFirstLegendX = 102, kFirstLegendY = 405;
    static constexpr int kLegendStep = 86, kLegendRow = 20, kLegendRightEdge = 600;
    // A legend wider than the step keeps this much room before the next, and
    // none reaches past the page's right edge.
    static constexpr int kLegendGap = 8, kPageRightEdge = 686;
    static constexpr int kOriginX = 105, kOriginY = 377;
    static constexpr int kPlotWidth = 520;
    static constexpr const char* kLabelFont = "GFX/fonts/arial10.bmp";

    explicit CGXGraph(const char* title);
    ~CGXGraph() override;

    int Update(CGXEvent* event) override;
    // The lines' blocks, each by its name, to the closing brace; a name of
    // no line is a parse error.
    int ParseFields(CGXParser& parser) override;
    int Draw(CGXDrawType type) override;
    void Show() override {}
    void Hide() override {}
    CLScript* GetScript() override;

    // The graph owns the line; it is shown.
    virtual void AddLine(CGXLine* line);
    virtual void GetHeightInfo(char* text, size_t size, int value);
    virtual float GetMinimumMax() { return 0.0f; }
    // The first line of that name, ignoring case; null when none.
    CGXLine* FindLine(const char* name) const;

    const std::vector<CGXLine*>& GetLines() const { return lines; }
    // The greatest maximum of all lines, shown or not, raised to
    // GetMinimumMax.
    float GetTop();
    // Where legend i stands when every legend fits the step.
    static CPoint LegendPosition(int i);
    // Where each legend of these total widths stands: 86 pixels after the
    // one before, or its width and a gap when it is wider; a legend that
    // would start past x 600 or reach past the page's edge starts the next
    // row.
    static std::vector<CPoint> LegendPositions(const std::vector<int>& widths);
    // The five height labels of a drawing, each printed once: (text, y).
    std::vector<std::pair<std::string, int>> HeightLabels();
    // The five year labels: the years the axis names.
    std::vector<int> YearLabels() const;

    // The lines' values read for a name of no line go here ("temp").
    int ParseIntoScratch(CGXParser& parser);

protected:
    std::vector<CGXLine*> lines;  // owned

private:
    std::unique_ptr<CSprite> vertical, horizontal;
};

// One line per country compared, in slot order, in the country's map colour,
// named by its tag.
class CGXMajorCountryGraph : public CGXGraph {
public:
    explicit CGXMajorCountryGraph(const char* title);

    // Lines by country tag; a tag of no country is a parse error, a country
    // without a line is read and dropped. The line of a country that is gone
    // from the world is kept.
    int ParseFields(CGXParser& parser) override;
    void AddAnotherYear() override;
    void ChangeGraphs(CGXCountryID newId, CGXCountryID oldId) override;
    // The country's value of the closing year.
    virtual float GetData(CGXCountry*) { return 0.0f; }

    // Whether the graph compares the country: the scenario offers it for
    // play with a shield of its own, or it is the report's country. (A
    // campaign offers every country with land, a hundred legends that no
    // page holds; a scenario whose nations have no shields compares them
    // all.)
    static bool IsCompared(CGXCountryID id);

private:
    // A new line for the saved line of a country no longer in the world;
    // null when the tag's country is there (it has no line).
    CGXLine* LineOfAGoneCountry(const char* tag);
};
