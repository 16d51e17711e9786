#include "sound/Sound.h"

#include "foundation/ParserSeams.h"
#include "interface/InterfaceSeams.h"

CSimpleSound* gpSound = nullptr;
CSong* gpSongHandler = nullptr;

namespace {
void MusicUpdateHook()
{
    if (gpSound)
        gpSound->MusicUpdate();
}
void PlayHook(int slot)
{
    if (gpSound)
        gpSound->Play(slot);
}
}  // namespace

CSimpleSound::CSimpleSound()
{
    gParserSeams.MusicUpdate = MusicUpdateHook;
    InterfaceSeams::SetPlaySound(PlayHook);
}

CSimpleSound::~CSimpleSound()
{
    if (gpSound == this)
        gpSound = nullptr;
    gParserSeams.MusicUpdate = nullptr;
    InterfaceSeams::SetPlaySound(nullptr);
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
