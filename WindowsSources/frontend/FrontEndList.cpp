#include "frontend/FrontEndList.h"

CFrontEndEntry::CFrontEndEntry(CFont* font, const char*, const char*, int id) : m_nID(id), m_pFont(font) {}
CFrontEndEntry::~CFrontEndEntry()
{
    delete[] m_pText;
    delete[] m_pSecondText;
    delete[] m_pDisplayText;
}
int CFrontEndEntry::GetWidth() { return 0; }
int CFrontEndEntry::GetHeight() { return 0; }
const char* CFrontEndEntry::GetString() { return m_pText ? m_pText : ""; }
int CFrontEndEntry::Update(CGXEvent*) { return 0; }
int CFrontEndEntry::Draw(CGXDrawType) { return 0; }
bool CFrontEndEntry::Within(int px, int py) { return IsWithin(px, py) != 0; }
int CFrontEndEntry::IsWithin(int, int) { return 0; }
char* CFrontEndEntry::ScaleString(const char*) { return m_pDisplayText; }

int CFEListBox::GetDir(const char*, const char*) { return 1; }
int CFEMLListBox::Draw(CGXDrawType) { return 0; }
