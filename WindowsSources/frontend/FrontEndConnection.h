// CFrontEndConnection: front-end page 3, where a multiplayer game begins.
// The player types the name under which this machine appears in the game
// and picks how to find the others: the local network (page 4), the online
// lobby (page 13) or a TCP/IP address (page 5). The name field takes the
// keyboard once it is clicked. However the page finishes,
// back included, the page manager keeps the typed name in the settings
// record.
#pragma once

#include <cstdint>

#include "frontend/FrontEndPageBase.h"

class CEditBox;
class CGXBtn;
class CSprite;

class CFrontEndConnection : public CFrontEndPageBase {
public:
    enum Button { kLocalNetwork = 0, kLobby = 1, kTcpIp = 2, kBack = 3, kButtons = 4 };
    static constexpr int kNameSize = 64;
    static constexpr int kNameLength = 16;  // characters the field takes

    explicit CFrontEndConnection(const char* background);
    ~CFrontEndConnection() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int GetThis() const override { return 3; }
    int GetNext() const override { return m_nNextPage; }
    const char* GetPlayerName() const override { return m_szPlayerName; }

    CGXBtn* m_pButtons[kButtons] = {};
    CSprite* m_pNameBox = nullptr;
    CEditBox* m_pNameField = nullptr;
    int32_t m_nNextPage = 0;
    char m_szPlayerName[kNameSize] = {};

private:
    void TakeName();
};

// Pages 3 to 7 share these: a big button centred on x = 400 at y with its
// caption and hot key, and a box picture centred on x = 400 at y with a
// prompt written into it.
CGXBtn* MakeCentredButton(const char* picture, int y, const char* captionKey, int shortcut);
CSprite* MakePromptBox(const char* picture, int y, const char* promptKey, const char* font, int textTop);
// Posts a mouse move at the pointer, so the buttons under it light at once.
void PostPointerPosition();
