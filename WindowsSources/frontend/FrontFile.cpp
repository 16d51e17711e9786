#include "frontend/FrontFile.h"

#include "foundation/File.h"

CFrontFileHost::CFrontFileHost(const char*, int slot, bool compress) : m_bCompressed(compress ? 1 : 0), m_nSlot(slot) {}
CFrontFileHost::~CFrontFileHost() { delete m_pFile; }
int CFrontFileHost::Update(CGXEvent*) { return 0; }
CFrontFileClient::~CFrontFileClient() { delete m_pFile; }
int CFrontFileClient::Update(CGXEvent*) { return 0; }
