#include "sound/Sound.h"

#include "foundation/ParserHooks.h"

CSimpleSound* gpSound = nullptr;
CSong* gpSongHandler = nullptr;

namespace {
void MusicUpdateHook()
{
    if (gpSound)
        gpSound->MusicUpdate();
}
}  // namespace

CSimpleSound::CSimpleSound()
{
    gParserHooks.MusicUpdate = MusicUpdateHook;
}

CSimpleSound::~CSimpleSound()
{
    if (gpSound == this)
        gpSound = nullptr;
    gParserHooks.MusicUpdate = nullptr;
}

bool CSimpleSound::AddSound(int slot, const char* file, Voices)
{
    if (slot < 0 || slot >= kSlots || !file || !m_files[slot].empty())
        return false;
    m_files[slot] = file;
    order.push_back(slot);
    return true;
}

void CSimpleSound::Volume(int v) { volume = v; }

const std::string& CSimpleSound::SlotFile(int slot) const
{
    static const std::string none;
    return slot >= 0 && slot < kSlots ? m_files[slot] : none;
}
