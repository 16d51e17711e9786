#include "frontend/FrontEndList.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/GamePaths.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "session/Event.h"
#include "session/EventData.h"
#include "session/EventTypes.h"

namespace {

char* CopyOf(const char* text)
{
    const size_t n = text ? std::strlen(text) : 0;
    auto* copy = new char[n + 1];
    if (n)
        std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

// The advance of one character in the font (its default advance when the
// font has no glyph for it).
int Advance(CFont* font, char c)
{
    if (!font)
        return 0;
    const char one[2] = {c, '\0'};
    return font->Length(one);
}

// The room a display text needs beside the text's own characters: the three
// full stops and the terminator, with some to spare.
constexpr size_t kDisplaySpare = 11;

// The longest extension a game list matches.
constexpr size_t kMaxExtension = 8;

}  // namespace

// ------------------------------------------------------------ rows

CFrontEndEntry::CFrontEndEntry(CFont* font, const char* text, const char* secondText, int id)
    : m_nID(id), m_pFont(font)
{
    m_pText = CopyOf(text);
    m_pSecondText = CopyOf(secondText);
    ScaleString(m_pText);
    m_bChosen = 0;
}

CFrontEndEntry::~CFrontEndEntry()
{
    delete[] m_pText;
    delete[] m_pSecondText;
    delete[] m_pDisplayText;
}

char* CFrontEndEntry::ScaleString(const char* text)
{
    if (!text)
        text = "";
    const size_t n = std::strlen(text);
    char* out = new char[n + kDisplaySpare];
    size_t k = 0;
    int sum = 0;
    for (const char* p = text; *p; ++p) {
        out[k] = *p;
        sum += Advance(m_pFont, *p);
        if (sum > kCutWidth) {
            // The character that went past the width makes way for "...".
            std::memcpy(out + k, "...", 3);
            k += 3;
            break;
        }
        ++k;
    }
    out[k] = '\0';
    delete[] m_pDisplayText;
    m_pDisplayText = out;
    return m_pDisplayText;
}

int CFrontEndEntry::GetWidth() { return m_pFont ? m_pFont->Length(m_pDisplayText) : 0; }

int CFrontEndEntry::GetHeight() { return m_pFont ? m_pFont->GetCellHeight() : 0; }

const char* CFrontEndEntry::GetString() { return m_pText; }

int CFrontEndEntry::IsWithin(int px, int py)
{
    return px >= x && px <= x + GetWidth() + kHitMargin && py >= y && py <= y + GetHeight() ? 1 : 0;
}

bool CFrontEndEntry::Within(int px, int py) { return IsWithin(px, py) != 0; }

int CFrontEndEntry::Update(CGXEvent* event)
{
    if (!event || event->GetType() != _CGXEVT_MOUSELBUP_)
        return 0;
    const auto* d = static_cast<const CGXInputEventData*>(event->GetEventData());
    if (d && IsWithin(d->x, d->y))
        m_bChosen = 1;
    return 0;
}

int CFrontEndEntry::Draw(CGXDrawType)
{
    if (!m_pFont || !CVideo::pBackBuffer)
        return 0;
    unsigned short colour;
    if (m_bChosen)
        colour = CVideo::TrueToHigh(255, 255, 255);
    else if (IsHighlighted())
        colour = CVideo::TrueToHigh(255, 255, 0);
    else
        colour = CVideo::TrueToHigh(255, 189, 0);
    m_pFont->PrintDrop(m_pDisplayText, x, y, CVideo::pBackBuffer, colour, nullptr);
    return 0;
}

// ------------------------------------------------------------ game lists

int CFEListBox::GetDir(const char* folder, const char* extension)
{
    std::string pattern = ".";
    pattern.append(extension ? extension : "", extension ? std::min(std::strlen(extension), kMaxExtension) : 0);
    // The listing is sorted by name, the same on every machine and file
    // system, where the folder's own order is not.
    for (const GameFolderEntry& e : ListGameFolder(folder, nullptr, GameFolderRoots::ModInsteadOfData)) {
        if (e.isDirectory)
            continue;
        // The first occurrence of the pattern must end the name: "a.gxg"
        // is a game, "a.gxg.bak" and "a.gxg.gxg" are not.
        const std::string& name = e.name;
        const size_t at = name.find(pattern);
        if (at == std::string::npos || at + pattern.size() != name.size())
            continue;
        const std::string text = name.substr(0, name.find('.'));
        if (text.empty())
            continue;
        auto* row = new CFrontEndEntry(font, text.c_str(), folder ? folder : "", -1);
        row->destination = destination;
        Append(row);
    }
    return 1;
}

// ------------------------------------------------------------ text lines

int CFEMLListBox::Draw(CGXDrawType type)
{
    int line = y;
    for (Position p = Begin(); !p.IsEnd(); p = p.Next()) {
        CNewListBoxEntry* row = *p;
        row->MoveTo(x, line);
        if (line < y + height) {
            row->colour = textColour;
            row->Draw(type);
        }
        line += row->GetHeight();
    }
    return 0;
}
