#include "session/MessageHandler.h"

#include "session/Settings.h"

namespace {

struct Table {
    int32_t word[3][CMessageHandler::kTypes];
    Table() { Reset(); }
    void Reset()
    {
        for (int t = 0; t < CMessageHandler::kTypes; ++t) {
            word[0][t] = 1;
            word[1][t] = 0;
            word[2][t] = 0;
        }
    }
};

Table& TheTable()
{
    static Table table;
    return table;
}

}  // namespace

void CMessageHandler::UpdateSettings()
{
    if (!gpSettings)
        return;
    for (int a = 0; a < 3; ++a)
        for (int t = 0; t < kTypes; ++t)
            gpSettings->SetMessageWord(a, t, TheTable().word[a][t]);
}

void CMessageHandler::InitMessages()
{
    if (!gpSettings)
        return;
    for (int a = 0; a < 3; ++a)
        for (int t = 0; t < kTypes; ++t)
            TheTable().word[a][t] = gpSettings->GetMessageWord(a, t);
}

int32_t CMessageHandler::Get(int array, int type)
{
    if (array < 0 || array > 2 || type < 0 || type >= kTypes)
        return 0;
    return TheTable().word[array][type];
}

void CMessageHandler::Set(int array, int type, int32_t value)
{
    if (array < 0 || array > 2 || type < 0 || type >= kTypes)
        return;
    TheTable().word[array][type] = value;
}

void CMessageHandler::ResetDefaults() { TheTable().Reset(); }

std::vector<CMessageHandler::Shown>& CMessageHandler::ShownMessages()
{
    static std::vector<Shown> shown;
    return shown;
}

void CMessageHandler::ShowMessage(int type, int32_t country, const char* a, const char* b, const char* c, int state)
{
    ShownMessages().push_back({type, country, {a ? a : "", b ? b : "", c ? c : ""}, state});
}

void CMessageHandler::ShowMessage(int type, int32_t country, int state)
{
    ShownMessages().push_back({type, country, {"", "", ""}, state});
}
