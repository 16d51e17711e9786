/*
 * Turns a message request into a window: the request's kind picks the box class, and the box is
 * given its banner, its text and then its buttons. The new box is not kept here, because the
 * constructor of the boxes' shared base enters it in the window list. InstallMessageBoxOpener
 * registers this opener with the message gateway.
 */
#include "interface/MessageBoxOpening.h"

#include <string>

#include "interface/MessageBoxes.h"
#include "session/MessageHandler.h"

void OpenMessageBox(const CMessageBoxRequest& r)
{
    const MessageType type = r.type;
    const CGXCountryIDArg country = r.country;
    const std::string text = r.text ? r.text : "";
    const char* b1 = r.button1 ? r.button1 : "";
    const char* b2 = r.button2 ? r.button2 : "";
    switch (r.kind) {
    case CMessageHandler::kNormal: {
        auto* box = new CMessageBoxNormal(country, type);
        // InitBox lays out and paints the box from the banner and text it already holds, so both
        // must be set before it.
        box->SetBanner(r.category);
        box->InsertText(text.c_str());
        box->InitBox(b1);
        break;
    }
    case CMessageHandler::kGoto: {
        auto* box = new CMessageBoxGoto(country, type);
        box->SetBanner(r.category);
        box->InsertText(text.c_str());
        box->InitBox(b1, b2, r.province);
        break;
    }
    case CMessageHandler::kDetail: {
        auto* box = new CMessageBoxDetail(country, type);
        box->SetBanner(r.category);
        box->InsertText(text.c_str());
        box->InitBox(b1, b2, r.state);
        break;
    }
    case CMessageHandler::kEvent: {
        // The event boxes take the header apart from the rest; the call's
        // player state picks the D form, its province the G form.
        const size_t cut = text.find(';');
        // "A;B;C" gives header "A" and body "B;C"; without a semicolon the whole text is the
        // header and the body is empty.
        const std::string header = text.substr(0, cut);
        const std::string body = cut == std::string::npos ? std::string() : text.substr(cut + 1);
        // A request with both a state and a province gets the D form, as the state is tested
        // first.
        if (r.state != GXPLAYERSTATE_NONE) {
            auto* box = new CMessageBoxDEvent(country, header.c_str(), body.c_str(), type);
            box->SetBanner(r.category);
            box->InitBox(b1, b2, r.state);
        } else if (r.province >= 0) {
            auto* box = new CMessageBoxGEvent(country, header.c_str(), body.c_str(), type);
            box->SetBanner(r.category);
            box->InitBox(b1, b2, r.province);
        } else {
            auto* box = new CMessageBoxEvent(country, header.c_str(), body.c_str(), type);
            box->SetBanner(r.category);
            box->InitBox(b1, b2);
        }
        break;
    }
    default:
        break;  // tab kind: the offer pop-ups show these
    }
}

void InstallMessageBoxOpener() { SetMessageBoxOpener(OpenMessageBox); }
