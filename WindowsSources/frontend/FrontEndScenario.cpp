#include "frontend/FrontEndScenario.h"

#include "foundation/Parser.h"

int CFEShieldButton::LagDotsFrame(int32_t) { return 4; }
int CFEShieldButton::NameStagger(int) { return 0; }
CFEShieldButton::CFEShieldButton(const char* bitmap, CGXCountryID country) : CGXBtn(bitmap, 0, -1), m_nCountry(country) {}
CFEShieldButton::~CFEShieldButton() { delete m_pDots; }
const char* CFEShieldButton::GetCountryName() const { return ""; }
int CFEShieldButton::Draw(CGXDrawType) { return 0; }
int CFEShieldButton::OtherPlayerSlot() const { return -1; }

CGXNewCountryEntry::CGXNewCountryEntry(CGXCountryID country) : m_nCountry(country) {}
CGXNewCountryEntry::~CGXNewCountryEntry() { delete m_pShield; }
int CGXNewCountryEntry::Draw(CGXDrawType) { return 0; }
int CGXNewCountryEntry::GetHeight() { return 0; }
bool CGXNewCountryEntry::Within(int, int) { return false; }

CGXCountryChangeMenu::CGXCountryChangeMenu(CGXCountryID current, CGXCountryList&, CFrontendScenario* panel)
    : m_nCurrent(current), m_pPanel(panel)
{
}
CGXCountryChangeMenu::~CGXCountryChangeMenu()
{
    delete m_pListBox;
    delete m_pPlate;
}
int CGXCountryChangeMenu::Update(CGXEvent*) { return 0; }
int CGXCountryChangeMenu::Draw(CGXDrawType) { return 0; }

CFrontendScenario::CFrontendScenario(const char*) {}
CFrontendScenario::~CFrontendScenario()
{
    DeleteShields();
    delete m_pChangeMenu;
    delete m_pFlare;
    delete m_pShadow;
    delete m_pParser;
    delete[] m_pName;
}
int CFrontendScenario::Update(CGXEvent*) { return 0; }
int CFrontendScenario::UpdateButtons(CGXEvent*) { return 0; }
int CFrontendScenario::Draw(CGXDrawType) { return 0; }
int CFrontendScenario::CheckForCountries(const char*) { return 0; }
void CFrontendScenario::SetSelected(int) {}
void CFrontendScenario::SetDisabled(int, bool) {}
int CFrontendScenario::IsCountryOnShield(CGXCountryID) const { return 0; }
void CFrontendScenario::ChangeCountry(CGXCountryID, CGXCountryID) {}
void CFrontendScenario::InitSettings() {}
CFEShieldButton* CFrontendScenario::MakeShield(int, CGXCountryID) const { return nullptr; }
void CFrontendScenario::DeleteShields()
{
    for (CFEShieldButton*& s : m_pShields) {
        delete s;
        s = nullptr;
    }
}
