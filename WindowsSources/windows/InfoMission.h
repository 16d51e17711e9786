// CGXInfoMission: a small floating window listing every country that holds
// a scenario mission, with the mission's area and the country's progress,
// and a close button (or Return). Its picture is made once, when it is
// made: later progress shows only in a new window.
#pragma once

#include <memory>

#include "foundation/List.h"
#include "interface/Window.h"

class CFont;
class CGXGenericButton;

class CGXInfoMission : public CWindow {
public:
    // Builds the picture and enters the interface's window list.
    CGXInfoMission();
    ~CGXInfoMission() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    // The window's height before the frame's tile rounding.
    static int RequestedHeight(int countries);
    // A percentage as the window prints it ("12.50" and the font's escaped
    // percent sign).
    static std::string PercentText(float percent);

    CFont* font = nullptr;
    std::unique_ptr<CGXGenericButton> close;
    CList<int> countries;
    int requestedHeight = 0;

private:
    void PlaceClose(int ox, int oy);
};
