#include "events/GameEventServer.h"

CGXGameEventServer::~CGXGameEventServer()
{
    for (auto it = files.Begin(); !it.IsEnd(); it = it.Next())
        delete[] *it;
    files.RemoveAll();
}

int CGXGameEventServer::Update(CGXEvent*)
{
    ++nUpdates;
    return 0;
}
