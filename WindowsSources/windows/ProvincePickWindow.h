// CProvincePickWindow: an information window whose player picks a province
// on the map right of it (the colonist's and the missionary's target).
// Until the pick the window shows the province under the pointer; the map
// shows the window's own mode meanwhile and the player's mode again when
// the window closes.
#pragma once

#include "interface/InformationWindow.h"

class CGXEvent;

class CProvincePickWindow : public CInformationWindow {
public:
    using CInformationWindow::CInformationWindow;

    void EndState() override;

    // The province the figures are about: the picked one, else the one
    // under the pointer right of the window, else 0.
    int ShownProvince();

    // The picked province; 0 before a pick.
    int picked = 0;

protected:
    // Forgets the pick and shows the map in the mode (the player's mode is
    // kept to come back to).
    void StartPicking(int mapMode);
    // A left click right of the window picks the province there when it is
    // a destination; such a click is taken (3) whether or not it picks.
    // Answers 0 for every other event.
    int PickOnMap(CGXEvent* event);
    virtual bool IsDestination(int province) = 0;
};
