#include "interface/MessageInterface.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/InterfaceSeams.h"
#include "interface/Slider.h"
#include "interface/Window.h"
#include "session/Chat.h"
#include "session/MessageBoxes.h"
#include "session/MessageLog.h"

namespace {

unsigned short Colour(uint32_t rgb)
{
    return CVideo::TrueToHigh(static_cast<int>((rgb >> 16) & 255), static_cast<int>((rgb >> 8) & 255),
                              static_cast<int>(rgb & 255));
}
constexpr uint32_t kOrange = 0xFFBD00;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0xFFFF00;

std::unique_ptr<CSprite> gToggle;  // the log's show/hide button

int LogUpdate(CGXEvent* event) { return gpLogHistory ? gpLogHistory->Update(event) : 0; }
void LogDraw() { DrawMessageLog(CVideo::pBackBuffer); }
void LogLine(const char* text)
{
    if (gpLogHistory && text)
        gpLogHistory->LogText(new CHistoryLog(text), MessageType(-1));
}

// A sprite drawn once into a picture at a place; a missing bitmap draws
// nothing (the sprite classes report it).
void DrawPicture(const std::string& file, const char* palette, int frames, int x, int y, CImage* into)
{
    if (file.empty())
        return;
    CSprite sprite(file.c_str());
    if (!sprite.GetImage())
        return;
    if (frames > 1)
        sprite.SetTotalFrames(frames);
    sprite.SetFrame(0);
    if (palette)
        sprite.SetLocalPalette(CPalette::FindPalette(palette));
    sprite.SetDestinationImage(into);
    sprite.MoveTo(x, y);
    sprite.Draw(CGXDrawType(0));
}

// A text button of the session's box into the picture, at its place
// relative to the window.
void DrawButton(const CMessageButton* b, const CMessageWindow* w, CImage* into)
{
    if (!b)
        return;
    CGXGenericButton button(b->caption.c_str(), 0, b->x - w->x, b->y - w->y, b->w, into);
    if (b->disabled)
        button.SetFrame(3);
    else if (b->down)
        button.SetFrame(2);
    button.Draw(CGXDrawType(0));
}

// Lines centred on a column, one font height apart; answers the y below.
int PrintCentred(const std::vector<std::string>& lines, const char* font, uint32_t colour, int cx, int y,
                 CImage* into)
{
    CFont* f = InterfaceFont(font);
    const int h = MessageDisplay::LineHeight(font);
    for (const std::string& l : lines) {
        f->PrintCenter(l.c_str(), cx, y, into, Colour(colour));
        y += h;
    }
    return y;
}

std::vector<std::string> Wrap(const std::string& text, const char* font, int width)
{
    return WrapText(text, width, [font](const std::string& s) { return MessageDisplay::TextWidth(font, s.c_str()); },
                    WrapOptions{true, false});
}

struct PartStyle {
    const char* font;
    uint32_t colour;
};
const PartStyle kParts[CNiceMsgBoxBase::kParts] = {
    {kFont14, kOrange}, {"GFX/fonts/garamond20bold.bmp", kWhite}, {kFont14, kOrange}, {kFont14Bold, kWhite},
    {kFont14, kOrange}, {kFont14Bold, kWhite},                    {kFont14, kOrange}, {kFont14, kOrange},
};

void DrawNiceBox(CNiceMsgBoxBase* box, CImage* into)
{
    // The banner in both upper corners, each shield over its banner.
    const std::string banner = box->BannerFile();
    const std::string shield = box->ShieldFile();
    DrawPicture(banner, "palette_medal.bmp", 1, 8, 52, into);
    DrawPicture(banner, "palette_medal.bmp", 1, 250, 52, into);
    DrawPicture(shield, "shield palette.bmp", 4, 12, 14, into);
    DrawPicture(shield, "shield palette.bmp", 4, 254, 14, into);
    int y = 17;
    for (int n = 0; n < CNiceMsgBoxBase::kParts; ++n) {
        const PartStyle& s = kParts[n];
        PrintCentred(box->Part(n), s.font, s.colour, box->w / 2, y, into);
        y += static_cast<int>(box->Part(n).size()) * MessageDisplay::LineHeight(s.font) + 5;
    }
}

void DrawPlainBox(CMessageBox* box, CImage* into)
{
    if (box->lines == 0 && box->header.empty()) {
        InterfaceFont(kFont14)->PrintDropCenter(box->text.c_str(), box->w / 2, 16, into, Colour(kWhite));
    } else {
        const int h = MessageDisplay::LineHeight(kFont14);
        InterfaceFont(kFont14)->PrintCenter(box->header.c_str(), 16 + 150, 0 + h / 2, into, Colour(kWhite));
        PrintCentred(Wrap(box->text, kFont14, 300), kFont14, kWhite, 16 + 150, h / 2 + h, into);
    }
    // The OK button centred, its bottom 8 pixels above the box's bottom.
    CMessageButton* ok = box->ok.get();
    ok->MoveTo(box->x + (box->w - ok->w) / 2, box->y + box->h - ok->h - 8);
    DrawButton(ok, box, into);
}

void DrawProperties(CMessageProp* prop, CImage* into)
{
    InterfaceFont(kFont14Bold)
        ->PrintCenter(TextStrings.GetString("MESSAGE_HEADER_PROPERTIES"), 140, 12, into, Colour(kOrange));
    PrintCentred(prop->description, kFont14, kWhite, 38 + 112, prop->descriptionY, into);
    // The choices as a radio group of the window's picture, each with its
    // label (the first is absent for a tab-kind type).
    static const int kChoiceY[4] = {56, 73, 90, 107};
    static const int kLabelY[4] = {59, 76, 93, 107};
    CNewRadioButton group;
    group.SetDestinationImage(into);
    CFont* font = InterfaceFont(kFont14);
    for (int c = 0; c < 4; ++c) {
        if (!prop->choice[c])
            continue;
        CGXMenuBtn* b = group.AddEntry("GFX/settings/btn_radio.bmp", c + 1);
        b->groupX = 16;
        b->groupY = kChoiceY[c];
        font->Print(TextStrings.GetString(CMessageHandler::ChoiceLabel(prop->type, c + 1)), 38, kLabelY[c], into,
                    Colour(kOrange));
    }
    group.SetSelected(prop->selected);
    group.Draw(CGXDrawType(0));
    DrawButton(prop->ok.get(), prop, into);
    DrawButton(prop->cancel.get(), prop, into);
    DrawButton(prop->def.get(), prop, into);
}

}  // namespace

void InstallMessageInterface()
{
    InterfaceSeams::SetLogHistory(LogUpdate, LogDraw, LogLine);
}

void DrawMessageLog(CImage* image)
{
    CMessageHistoryList* log = gpLogHistory;
    if (!log || !image)
        return;
    const int W = image->width, H = image->height;
    const int x0 = log->GetStartPos();
    if (log->IsOpen()) {
        const int top = log->BandTop();
        CRect strip(x0, top, W, H);
        image->HalfIntensity(&strip);
        CFont* font = InterfaceFont(kFont14);
        const int lh = MessageDisplay::LineHeight(kFont14);
        CRect clip(log->ListX(), log->ListY(), log->ListX() + log->ListWidth(), log->ListY() + log->ListHeight());
        int y = log->ListY();
        const auto& rows = log->Entries();
        for (size_t i = static_cast<size_t>(log->FirstVisible()); i < rows.size(); ++i) {
            if (y >= clip.bottom)
                break;
            const CGameLogEntry* row = rows[i];
            const uint32_t colour = row->clicked ? kWhite : row->highlighted ? kYellow : kOrange;
            int ly = y;
            for (const std::string& l : row->Lines()) {
                font->Print(l.c_str(), log->ListX() + 20, ly, image, Colour(colour), &clip);
                ly += lh + 1;
            }
            y += row->GetHeight();
        }
        image->lineColor = CVideo::TrueToHigh(128, 128, 128);
        image->DrawLine16(CPoint(x0, top), CPoint(W - 1, top));
    }
    // The toggle: frame 0 up (panel shown), frame 2 down. Kept between
    // frames: its picture is read once.
    if (!gToggle) {
        gToggle = std::make_unique<CSprite>("GFX/Interface/Message_Ena_Disa.bmp");
        gToggle->SetTotalFrames(4);
    }
    if (gToggle->GetImage()) {
        gToggle->SetFrame(log->IsToggleUp() ? 0 : 2);
        gToggle->SetDestinationImage(image);
        gToggle->MoveTo(log->ToggleX(), log->ToggleY());
        gToggle->Draw(CGXDrawType(0));
    }
}

void ReleaseMessagePictures() { gToggle.reset(); }

void DrawMessageWindow(CMessageWindow* window, CImage* image)
{
    if (!window || !image)
        return;
    CPoint at(window->x, window->y);
    // Init, not the placing constructor: the box keeps the place the
    // session gave it.
    CWindow frame;
    // The pop-up is framed in 8-pixel tiles, the boxes in 16.
    const int tile = dynamic_cast<CMessageProp*>(window) ? 8 : 16;
    frame.Init(&at, CPoint(window->w, window->h), tile);
    CImage* picture = frame.picture;
    if (auto* nice = dynamic_cast<CNiceMsgBoxBase*>(window)) {
        DrawNiceBox(nice, picture);
        if (auto* n = dynamic_cast<CMessageBoxNormal*>(window))
            DrawButton(n->close.get(), window, picture);
        if (auto* g = dynamic_cast<CMessageBoxGoto*>(window)) {
            DrawButton(g->close.get(), window, picture);
            DrawButton(g->second.get(), window, picture);
        }
        if (auto* d = dynamic_cast<CMessageBoxDetail*>(window)) {
            DrawButton(d->close.get(), window, picture);
            DrawButton(d->second.get(), window, picture);
        }
        if (auto* q = dynamic_cast<CQuestionBox*>(window)) {
            DrawButton(q->first.get(), window, picture);
            DrawButton(q->second.get(), window, picture);
        }
    } else if (auto* plain = dynamic_cast<CMessageBox*>(window)) {
        DrawPlainBox(plain, picture);
    } else if (auto* prop = dynamic_cast<CMessageProp*>(window)) {
        DrawProperties(prop, picture);
    }
    CImage* saved = CVideo::pBackBuffer;
    CVideo::pBackBuffer = image;
    frame.Draw(CGXDrawType(2));
    CVideo::pBackBuffer = saved;
}

void DrawMessageWindows(CImage* image)
{
    const std::vector<CMessageWindow*>& list = MessageWindows::List();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        DrawMessageWindow(*it, image);
}

void DrawChat(const CChat* chat, CImage* image)
{
    if (!chat || !image)
        return;
    CRect panel(chat->panelLeft, chat->panelTop, chat->panelLeft + chat->panelWidth,
                chat->panelTop + chat->panelHeight);
    image->HalfIntensity(&panel);
    CFont* bold = InterfaceFont(kFont14Bold);
    for (const auto& c : chat->country) {
        if (!c)
            continue;
        const CMessageButton& b = c->button;
        const uint32_t colour = b.disabled ? 0x808080 : b.down ? kWhite : kOrange;
        bold->Print(b.caption.c_str(), b.x, b.y, image, Colour(colour));
    }
    for (const auto& g : chat->group)
        if (g)
            bold->Print(g->caption.c_str(), g->x, g->y, image, Colour(g->down ? kWhite : kOrange));
    chat->field->SetDestinationImage(image);
    chat->field->Draw(CGXDrawType(0));
}

void DrawChatShowText(const CChatShowText* lines, CImage* image)
{
    if (!lines || !image)
        return;
    CFont* font = InterfaceFont("GFX/fonts/garamond18bold.bmp");
    const int fh = font->GetCellHeight();
    int y = 2 * fh + 20;
    for (const CChatShowText::ChatText& t : lines->Lines()) {
        font->PrintDrop(t.line.c_str(), 233, y + 1, image, 0);
        font->PrintDrop(t.line.c_str(), 232, y, image, Colour(kWhite));
        y += fh;
    }
}
