/*
 * Carries a scenario file from the host to a joining machine, one chunk per request, so the
 * receiver sets the pace. The host opens the file and posts a header with its size; the client
 * checks it, opens the packed file for writing and asks for data. Each stored chunk leads to
 * another request, and the request after the last chunk tells the host that the transfer is over.
 * Header and chunk carry a slot number, and a client ignores those meant for another slot. Both
 * sides count progress in m_nDone against m_nTotal and keep at most one message box.
 */
#include "frontend/FrontFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "Elements/GamePaths.h"
#include "Elements/LogLimiter.h"
#include "Elements/Logging.h"
#include "foundation/Text.h"
#include "foundation/TextFormat.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndSetup.h"
#include "graphics/Video.h"
#include "interface/Interface.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Network.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"

HX_FILE_LOGGER(transferLog);

namespace {

constexpr int kFileHeader = 376;
constexpr int kChunk = 377;
constexpr int kChunkReceived = 378;
constexpr int kTransferDone = 7;
constexpr int kBoxSeconds = 666;
constexpr size_t kMaxBareName = 255;

const char* const kScenarioFolders[] = {"scenarios/", "scenarios/save games/"};

// The box is the interface's once shown; it may have closed itself since.
// A host repeating one ignored message gets a few lines a second for it;
// the rest are counted.
bool TellRefusal(uint32_t kind)
{
    // Static, so the limit holds across all transfers of this process. The callers pass 1 for a
    // header nobody asked for and 2 for a chunk that arrives with no file open.
    static Hollin::LogLimiter lines;
    uint32_t leftOut = 0;
    if (!lines.Allow(kind, &leftOut))
        return false;
    if (leftOut)
        transferLog.error("%u more messages like the next were ignored and not told", leftOut);
    return true;
}

void RemoveBox(CMessageBox*& box)
{
    if (!box)
        return;
    // Only a box the interface still lists is removed and deleted; one that has gone is merely
    // forgotten, since touching it could use freed memory. The caller's pointer ends up null
    // either way, so a repeated call does nothing.
    if (gpInterface && gpInterface->FindWindowA(box)) {
        gpInterface->RemoveWindow(box);
        delete box;
    }
    box = nullptr;
}

int LocalSlot() { return CNetwork::pDP ? CNetwork::pDP->m_nLocalSlot : -1; }

void PostSlotEvent(int type, int slot)
{
    auto* event = new CGXIntEvent(type, ALLID);
    event->GetData()->value = slot;
    PostExternalEvent(event);
}

bool EndsWith(const char* text, const char* ending)
{
    const size_t n = std::strlen(text), m = std::strlen(ending);
    // The length test must come first: with a text shorter than the ending, text + n - m would
    // point before the text. Case is ignored, so ".GXG" matches ".gxg".
    return n >= m && strcasecmp(text + n - m, ending) == 0;
}

}  // namespace

// The name is expected without its extension. "Scenarios/Save Games/x" leaves the bare name "x"
// and passes; "scenarios/" leaves nothing and "scenarios/a/b" still holds a separator, so both
// fail.
bool IsAnnouncedScenarioName(const char* name)
{
    if (!name)
        return false;
    const char* bare = nullptr;
    // The longer folder first: "scenarios/save games/x" must not read as a
    // file "save games/x" in "scenarios".
    for (int i = 1; i >= 0; --i) {
        const size_t n = std::strlen(kScenarioFolders[i]);
        if (strncasecmp(name, kScenarioFolders[i], n) == 0) {
            bare = name + n;
            break;
        }
    }
    if (!bare || !*bare || std::strlen(bare) > kMaxBareName)
        return false;
    if (std::strstr(bare, ".."))
        return false;
    // The cast matters where char is signed: a byte such as 0xE9 would otherwise be negative,
    // count as a control character and make the name fail.
    for (const char* p = bare; *p; ++p)
        if (*p == '/' || *p == '\\' || static_cast<unsigned char>(*p) < 0x20)
            return false;
    return true;
}

// ------------------------------------------------------------ ban notice

class CBanMsg : public CMessageBox {
public:
    CBanMsg() : CMessageBox(LocalText("BAN_HEADER"), LocalText("BAN_TEXT"), kBoxSeconds) {}
    int Update(CGXEvent* event) override { return CMessageBox::Update(event); }
};

CBanMsg* ShowBanNotice() { return new CBanMsg(); }

// ------------------------------------------------------------ host side

CFrontFileHost::CFrontFileHost(const char* scenario, int slot, bool compress)
    : m_bCompressed(compress ? 1 : 0), m_nSlot(slot)
{
    const char* base = scenario ? scenario : "";
    // CompressFile sets m_szFileName only when it succeeds. Clearing the flag on failure makes the
    // next test build the name of the unpacked file, so there is a name to open in either case.
    if (m_bCompressed && !CompressFile(base))
        m_bCompressed = 0;
    if (!m_bCompressed)
        std::snprintf(m_szFileName, sizeof m_szFileName, "%s.gxg", base);

    m_pFile = OpenGameFile(m_szFileName, "rb");
    long length = -1;
    if (m_pFile && std::fseek(m_pFile, 0, SEEK_END) == 0) {
        length = std::ftell(m_pFile);
        // Measuring left the position at the end of the file; without the rewind the first chunk
        // would read nothing.
        std::rewind(m_pFile);
    }
    if (!m_pFile || length < 0 || length > CBzip::MaxBytes()) {
        transferLog.error("the scenario file %s cannot be sent to slot %d (%s)", m_szFileName, slot,
                          m_pFile ? "too large or no length" : std::strerror(errno));
        if (m_pFile)
            std::fclose(m_pFile);
        m_pFile = nullptr;
        // A failed packing may have left its own notice in m_pBox, which would be lost if the
        // pointer were simply overwritten.
        RemoveBox(m_pBox);
        char text[600];
        FormatLocalised(text, sizeof text, "BZIP_CANNOT_SEND", {TextArg(m_szFileName)});
        m_pBox = new CMessageBox(text, kBoxSeconds);
        return;
    }
    m_nTotal = static_cast<int32_t>(length);
    m_nDone = 0;
    auto* header = new CGXInitPacketEvent(kFileHeader, ALLID);
    // The header is posted for everyone, so this slot number is what singles out the receiver. The
    // chunks, in contrast, are sent to that player's network id alone.
    header->GetData()->player = m_nSlot;
    header->GetData()->size = m_nTotal;
    PostExternalEvent(header);
}

CFrontFileHost::~CFrontFileHost()
{
    DeleteAndRemoveMessageBox();
    if (m_pFile)
        std::fclose(m_pFile);
}

void CFrontFileHost::DeleteAndRemoveMessageBox() { RemoveBox(m_pBox); }

int CFrontFileHost::CompressFile(const char* path)
{
    RemoveBox(m_pBox);
    m_pBox = new CMessageBox(LocalText("BZIP_COMPRESSING_FILE_WAIT"), kBoxSeconds);
    // Packing blocks: the notice goes on screen before it starts.
    if (gpInterface && gpVideo && CVideo::pBackBuffer)
        for (int i = 0; i < 2; ++i) {
            gpInterface->Draw(0);
            gpVideo->Update();
        }
    const int packed = m_Packer.CompressFile(path, true);
    RemoveBox(m_pBox);
    if (packed) {
        std::snprintf(m_szFileName, sizeof m_szFileName, "%s.bz2", path);
        return 1;
    }
    m_pBox = new CMessageBox(LocalText("BZIP_COMPRESSION_FAILED"), kBoxSeconds);
    return 0;
}

int CFrontFileHost::Update(CGXEvent* event)
{
    if (!event || event->GetType() != kChunkReceived)
        return 0;
    if (static_cast<CGXIntEvent*>(event)->GetData()->value != m_nSlot)
        return 0;
    if (!m_pFile)
        return 3;  // nothing was announced; the request is not answered
    // The end is noticed on the request after the last chunk, not when that chunk is sent. A file
    // of 5000 bytes goes out as 2048, 2048 and 904 bytes; the fourth request finds 5000 of 5000
    // done and posts the end event. An empty file ends at the first request.
    if (m_nDone >= m_nTotal) {
        PostLocalEvent(new CGXGenericEvent(kTransferDone, ALLID));
        return 1;
    }
    const int32_t count = m_nTotal - m_nDone < kChunkBytes ? m_nTotal - m_nDone : kChunkBytes;
    CGXPacketEvent chunk(kChunk, ALLID);
    // A short read also returns 1 but posts no end event, so the return value alone does not tell
    // a complete transfer from a broken one.
    if (std::fread(chunk.GetData()->data, 1, static_cast<size_t>(count), m_pFile) != static_cast<size_t>(count)) {
        transferLog.error("the scenario file %s could not be read to its end; its transfer stops", m_szFileName);
        return 1;
    }
    m_nDone += count;
    chunk.GetData()->player = m_nSlot;
    chunk.GetData()->size = count;
    CDirectPlay* dp = CNetwork::pDP;
    if (gpNetwork && dp && dp->IsSlotInUse(m_nSlot)) {
        CGXNetEvent net;
        if (net.ConvertFrom(&chunk))
            gpNetwork->SendEvent(&net, dp->m_Players[m_nSlot].dpid);
    }
    return 3;
}

// ------------------------------------------------------------ receiving side

CFrontFileClient::~CFrontFileClient()
{
    DeleteAndRemoveMessageBox();
    DropFile();
}

void CFrontFileClient::DeleteAndRemoveMessageBox() { RemoveBox(m_pBox); }

void CFrontFileClient::DropFile()
{
    // An open m_pFile means an unfinished transfer, whose partial file is deleted from disk.
    // Finish clears the pointer first, so a later call, from the destructor for instance, leaves a
    // completed transfer alone.
    if (!m_pFile)
        return;
    std::fclose(m_pFile);
    m_pFile = nullptr;
    std::string full;
    if (GameFileWritePath(m_szPacked, full))
        std::remove(full.c_str());
}

char* CFrontFileClient::RemoveFileNameEnd(const char* name)
{
    const size_t n = name ? std::strlen(name) : 0;
    // Cuts four characters whatever they are: "scenarios/abc.gxg" becomes "scenarios/abc". A null
    // name or one shorter than four characters gives an empty string. The caller frees the result
    // with delete[].
    const size_t keep = n >= 4 ? n - 4 : 0;
    char* text = new char[keep + 1];
    std::memcpy(text, name ? name : "", keep);
    text[keep] = '\0';
    return text;
}

char* CFrontFileClient::PatchPackedFileName(const char* name)
{
    const size_t n = name ? std::strlen(name) : 0;
    const size_t keep = n >= 4 ? n - 4 : 0;
    // Room for the four characters of ".bz2" and the terminator, which the second memcpy brings
    // along. The caller frees this one with delete[] too.
    char* text = new char[keep + 5];
    std::memcpy(text, name ? name : "", keep);
    std::memcpy(text + keep, ".bz2", 5);
    return text;
}

int CFrontFileClient::DecompressFile(const char* base)
{
    if (m_Packer.DecompressFile(base))
        return 1;
    RemoveBox(m_pBox);
    m_pBox = new CMessageBox(LocalText("BZIP_DECOMPRESSION_FAILED"), kBoxSeconds);
    return 0;
}

int CFrontFileClient::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    const int type = event->GetType();
    if (type == kFileHeader) {
        const CGXInitPacketData* header = static_cast<CGXInitPacketEvent*>(event)->GetData();
        if (header->player != LocalSlot())
            return 3;
        if (!m_bExpecting) {
            if (TellRefusal(1))
                transferLog.error("a file header (size %d) arrived without a request; ignored", header->size);
            return 3;
        }
        char* name = gFrontEnd.m_szScenarioName;
        if (!name[0])
            return 3;
        if (header->size < 0 || header->size > CBzip::MaxBytes()) {
            transferLog.error("a file header announces %d bytes, outside 0 to %lld; refused", header->size,
                              static_cast<long long>(CBzip::MaxBytes()));
            m_bExpecting = 0;
            m_nFinished = 0;
            return 3;
        }
        char* base = RemoveFileNameEnd(name);
        // The folder check runs on the name without its extension, so "scenarios/.gxg" is refused
        // for an empty bare name. The ending is tested separately because RemoveFileNameEnd would
        // cut any four characters.
        const bool safe = EndsWith(name, ".gxg") && IsAnnouncedScenarioName(base);
        delete[] base;
        if (!safe) {
            transferLog.error("the file name %s is not one of the scenario folders; refused", name);
            m_bExpecting = 0;
            m_nFinished = 0;
            return 3;
        }
        // This must run before m_szPacked is overwritten, because DropFile uses the old name to
        // delete what an interrupted transfer left behind.
        DropFile();
        char* packed = PatchPackedFileName(name);
        CopyText(m_szPacked, sizeof m_szPacked, packed);
        delete[] packed;
        m_pFile = OpenGameFile(m_szPacked, "wb");
        // name points into gFrontEnd, so this clears the shared scenario name, and it may happen
        // only after the packed name has been derived from it. Together with m_bExpecting it makes
        // one request good for one header.
        name[0] = '\0';
        m_bExpecting = 0;
        if (!m_pFile) {
            transferLog.error("the received file %s cannot be written", m_szPacked);
            m_nFinished = 0;
            return 3;
        }
        m_nTotal = header->size;
        m_nDone = 0;
        // With no bytes to come, no chunk would ever trigger Finish, so it is called here.
        if (m_nTotal == 0)
            Finish();
        PostSlotEvent(kChunkReceived, LocalSlot());
        return 3;
    }
    if (type == kChunk) {
        const CGXPacketData* chunk = static_cast<CGXPacketEvent*>(event)->GetData();
        if (chunk->player != LocalSlot())
            return 3;
        if (!m_pFile) {
            if (TellRefusal(2))
                transferLog.error("a file chunk of %d bytes arrived outside a transfer; ignored", chunk->size);
            return 3;
        }
        // The lower bound keeps the cast to size_t below from turning a negative size into a huge
        // one. The last test compares with what is still missing: at 4096 of 5000 bytes, a chunk
        // of more than 904 is refused.
        if (chunk->size < 1 || chunk->size > kChunkBytes || chunk->size > m_nTotal - m_nDone) {
            transferLog.error("a file chunk of %d bytes does not fit (%d of %d received); the transfer stops",
                              chunk->size, m_nDone, m_nTotal);
            DropFile();
            m_nFinished = 0;
            return 3;
        }
        if (std::fwrite(chunk->data, 1, static_cast<size_t>(chunk->size), m_pFile) !=
            static_cast<size_t>(chunk->size)) {
            transferLog.error("the received file %s cannot be written; the transfer stops", m_szPacked);
            DropFile();
            m_nFinished = 0;
            return 3;
        }
        m_nDone += chunk->size;
        // Finish runs before the request is posted, so the host learns of the last chunk only
        // after unpacking has been tried and m_nFinished is set.
        if (m_nDone == m_nTotal)
            Finish();
        PostSlotEvent(kChunkReceived, LocalSlot());
        return 3;
    }
    return 0;
}

void CFrontFileClient::Finish()
{
    // Buffered bytes may reach the disk only at the close, so a failed fclose means an incomplete
    // file. It is then not unpacked, and the packed file is deleted below.
    const bool closed = std::fclose(m_pFile) == 0;
    m_pFile = nullptr;
    char* base = RemoveFileNameEnd(m_szPacked);
    m_nFinished = closed && DecompressFile(base) ? 1 : 0;
    if (m_nFinished)
        transferLog.info("received %s: %d bytes", m_szPacked, m_nTotal);
    if (!closed) {
        std::string full;
        if (GameFileWritePath(m_szPacked, full))
            std::remove(full.c_str());
    }
    delete[] base;
}
