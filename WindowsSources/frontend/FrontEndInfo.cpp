#include "frontend/FrontEndInfo.h"

#include "interface/Button.h"
#include "interface/ListBox.h"

CFrontendInfo::CFrontendInfo(CGXScenarioInformation* info, int index, CGXBtn* back, CGXBtn* strategy)
    : m_pBack(back), m_pStrategy(strategy), m_pInfo(info), m_nNation(index)
{
}

CFrontendInfo::~CFrontendInfo() = default;

int CFrontendInfo::Update(CGXEvent*) { return 0; }
int CFrontendInfo::Draw(CGXDrawType) { return 0; }
void CFrontendInfo::DrawStat(int, int, const char*) {}
bool CFrontendInfo::IsStrategyView() const { return false; }
CNewListBox* CFrontendInfo::CurrentTextBox() const { return m_pInfoText; }
int CFrontendInfo::RatingShift() const { return 0; }
const char* CFrontendInfo::Title(char* out, int size) const
{
    if (out && size > 0)
        out[0] = '\0';
    return out;
}
