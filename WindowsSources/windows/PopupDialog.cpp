#include "windows/PopupDialog.h"

#include "windows/Player.h"

CPopupDialog::CPopupDialog(CGXPlayer* p, int type, CGXCountryID c) : player(p), messageType(type), country(c)
{
    if (player)
        player->AddPopup(this);
}

CPopupDialog::~CPopupDialog()
{
    if (player)
        player->RemovePopup(this);
}
