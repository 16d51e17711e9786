// What the players see of a scenario transfer: the host page's bar for the
// receiving player's slot grows with the chunks sent, the join page prints
// the percentage received, for files of 0, 2048, 2049 bytes and about 1 MB.
#include "InterfaceFixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "frontend/FrontEnd.h"
#include "frontend/FrontEndClient.h"
#include "frontend/FrontEndHost.h"
#include "frontend/FrontEndNetwork.h"
#include "frontend/FrontFile.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Bzip.h"
#include "multiplayer/session/Network.h"
#include "multiplayer/session/ScenarioChecksum.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

namespace {

namespace fs = std::filesystem;
using uitest::InterfaceTest;

constexpr const char* kBackground = "GFX/Interface/frontend/bg_frontend.bmp";
// The third of the slots that SetUp fills; the host test sends to it and the join test plays it.
constexpr int kReceiver = 2;
// Where the host page draws a transfer's bar: 150 pixels from x 36, one row
// of 12 pixels per receiving slot from y 420.
constexpr int kBarX = 36, kBarWidth = 150, kBarY = 420 + 12 * kReceiver;

// A small valid game, so that the host page has a scenario chosen before transfers are drawn.
const char* const kScenario =
    "header = {\n"
    "    name = \"Sent\"\n"
    "    startyear = 1500\n"
    "    endyear = 1600\n"
    "    selectable = { SPA POR }\n"
    "    SPA = { countrydifficulty = 1 }\n"
    "    POR = { countrydifficulty = 2 }\n"
    "}\n";

// The fixed seed makes the same bytes on every run. They may contain zeros, so the string's length
// counts and not a terminator; n = 0 gives an empty string.
std::string Bytes(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(random() % 256);
    return s;
}

// Copies the back buffer as 16-bit pixels without gaps, so that two drawings can be compared index
// by index.
std::vector<uint16_t> Screen()
{
    CImage* image = CVideo::pBackBuffer;
    std::vector<uint16_t> pixels(static_cast<size_t>(image->width) * image->height);
    const unsigned char* base = image->Lock();
    // Goes row by row because pitch, the distance between rows in bytes, can be larger than width
    // * 2. The base pointer is used only between Lock and Unlock.
    for (int y = 0; y < image->height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * image->width], base + static_cast<ptrdiff_t>(y) * image->pitch,
                    static_cast<size_t>(image->width) * 2);
    image->Unlock();
    return pixels;
}

// Sets up a session of three players without a real connection. Each test picks its local slot,
// builds its page as a local object and feeds it transfer events directly; the pages are thus
// destroyed before TearDown deletes the session they refer to.
class TransferProgress : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        InstallEventRouting();
        // Raises the limit to 64 MB for the test; TearDown sets it back to 0.
        CBzip::SetMaxBytes(64 * 1024 * 1024);
        const fs::path file = user / "scenarios/sent.gxg";
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << kScenario;
        CNetwork::pDP = new CDirectPlay();
        // Slots 0 to 2 become players A, B and C with the ids 100, 200 and 300, none with a
        // country yet.
        for (int slot = 0; slot < 3; ++slot) {
            DPPLAYER& p = CNetwork::pDP->m_Players[slot];
            p.dpid = 100u * static_cast<unsigned>(slot + 1);
            p.inUse = 1;
            p.country = -1;
            p.name.lpszShortNameA = new char[2]{static_cast<char>('A' + slot), 0};
        }
        CNetwork::pDP->m_nPlayers = 3;
        // Looks the slot up at each call, so a test can still change m_nLocalSlot after SetUp.
        gFrontEndNetwork.LocalPlayerCountry = [] {
            return CNetwork::pDP->m_Players[CNetwork::pDP->m_nLocalSlot].country;
        };
    }
    void TearDown() override
    {
        gFrontEnd = CNewFrontEnd();
        delete CNetwork::pDP;
        CNetwork::pDP = nullptr;
        gEventScheduler.Erase();
        gFrontEndNetwork = FrontEndNetwork();
        CloseAllMessageBoxWindows();
        delete gGlobal.m_pScenarioInfo;
        gGlobal.m_pScenarioInfo = nullptr;
        gpSettings->ClearParseOptions();
        CFrontEndPageBase::Destroy();
        CBzip::SetMaxBytes(0);
        InterfaceTest::TearDown();
    }
    // Creates no folders; it relies on the scenarios folder that SetUp made.
    void Write(const std::string& path, const std::string& bytes)
    {
        std::ofstream(user / path, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& path) const
    {
        std::ifstream in(user / path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The rightmost column of row `y` where two drawings differ, or -1.
    static int LastDifference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int y)
    {
        // Scans from the right edge, so the first difference found is the end of the bar. Both
        // drawings must have the back buffer's present size.
        for (int x = CVideo::pBackBuffer->width - 1; x >= 0; --x) {
            const size_t at = static_cast<size_t>(y) * CVideo::pBackBuffer->width + x;
            if (a[at] != b[at])
                return x;
        }
        return -1;
    }
};

// No chunk, one full chunk, a full chunk plus one byte, and 489 chunks of which the last holds 576
// bytes.
const size_t kSizes[] = {0, 2048, 2049, 1000000};

TEST_F(TransferProgress, TheHostPageDrawsTheReceiversBarAsFarAsTheChunksSent)
{
    CNetwork::pDP->m_nLocalSlot = 0;
    CNetwork::pDP->m_bHost = 1;
    CFrontEndHost page(kBackground, nullptr);
    int32_t size = 0, sum = 0;
    // The event must carry the size and checksum of the file as it lies on disk.
    ScenarioFileChecksum("scenarios/sent.gxg", 1, &size, &sum);
    CGXSetScenarioEvent chosen(1, "scenarios/sent", size, sum);
    page.HandleNetEvents(&chosen);
    ASSERT_NE(page.m_pScenario, nullptr);

    for (size_t bytes : kSizes) {
        SCOPED_TRACE(bytes);
        // The host's unpacked fallback sends the file as it is: its chunks
        // are the sizes of the table.
        Write("scenarios/big.gxg", Bytes(bytes, static_cast<unsigned>(bytes)));
        auto* transfer = new CFrontFileHost("scenarios/big", kReceiver, false);
        ASSERT_TRUE(transfer->IsOpen());
        ASSERT_EQ(transfer->m_nTotal, static_cast<int32_t>(bytes));
        CGXIntEvent answer(378, ALLID);
        answer.GetData()->value = kReceiver;
        // Rounds up: 0 bytes give 0 chunks, 2048 give 1, 2049 give 2 and 1000000 give 489.
        const int chunks = static_cast<int>((bytes + 2047) / 2048);
        std::vector<int> seen;
        // Has no end condition of its own: it runs until Update answers with something other than
        // 3.
        for (int sent = 0;; ++sent) {
            // Drawing and copying the screen for every chunk would be slow, so only the start, the
            // first chunk, every 50th and the last are drawn. Skipped passes store -1 so that seen
            // still counts them all.
            if (sent % 50 != 0 && sent != 1 && sent != chunks) {
                seen.push_back(-1);
                if (transfer->Update(&answer) != 3)
                    break;
                continue;
            }
            // The page is drawn without and then with the transfer, so the two screens differ only
            // by the bar.
            page.m_pTransfers[kReceiver] = nullptr;
            page.Draw(0);
            const std::vector<uint16_t> without = Screen();
            page.m_pTransfers[kReceiver] = transfer;
            page.Draw(0);
            const std::vector<uint16_t> with = Screen();
            // An empty file counts as 100 %, which also avoids dividing by zero. After 50 chunks
            // of the large file 102400 bytes are done: 10 %, so the bar should end near x 36 + 15
            // = 51.
            const int percent = bytes ? static_cast<int>(int64_t{transfer->m_nDone} * 100 / transfer->m_nTotal) : 100;
            const int last = LastDifference(without, with, kBarY + 6);
            // Two cases have no bar: the large file's first chunk, 2048 bytes, rounds down to 0 %,
            // and the empty file has nothing done although its percentage is 100.
            if (percent == 0 || transfer->m_nDone == 0) {
                EXPECT_EQ(last, -1) << "nothing or under 1 % sent: no bar";
            } else {
                EXPECT_NEAR(last, kBarX + kBarWidth * percent / 100, 1) << percent << "% after " << sent;
            }
            seen.push_back(percent);
            if (transfer->Update(&answer) != 3)
                break;
        }
        // One pass more than there are chunks, because the state before the first chunk is seen
        // too: 2049 bytes give 0, 99 and 100.
        EXPECT_EQ(static_cast<int>(seen.size()), chunks + 1);
        EXPECT_EQ(seen.back(), 100);
        // The page must let go of the transfer before it is deleted, or its next Draw would use
        // freed memory.
        page.m_pTransfers[kReceiver] = nullptr;
        delete transfer;
    }
}

TEST_F(TransferProgress, TheJoinPagePrintsThePercentageReceivedUntilTheLastChunk)
{
    CNetwork::pDP->m_nLocalSlot = kReceiver;
    CFrontEndClient page(kBackground, nullptr);
    // Uses up the page's input delay, so that the events below are handled.
    for (int i = 0; i < CFrontEndPageBase::kInputDelay; ++i)
        page.Update(nullptr);
    CFont* font = gpFontDB ? gpFontDB->GetFont("GFX/fonts/garamond14.bmp") : nullptr;
    ASSERT_NE(font, nullptr);
    for (size_t bytes : kSizes) {
        SCOPED_TRACE(bytes);
        const std::string data = Bytes(bytes, static_cast<unsigned>(bytes) + 3);
        // Names the file the transfer writes to, the same one that is read back at the end.
        std::snprintf(gFrontEnd.m_szScenarioName, sizeof gFrontEnd.m_szScenarioName, "scenarios/got.gxg");
        page.m_Transfer.ExpectFile();
        CGXInitPacketEvent header(376, ALLID);
        header.GetData()->player = kReceiver;
        header.GetData()->size = static_cast<int32_t>(bytes);
        EXPECT_EQ(page.Update(&header), 3);
        std::vector<int> printed;
        // Cuts the data as a sender would: 2049 bytes go out as chunks of 2048 and 1.
        for (size_t at = 0; at < bytes; at += 2048) {
            CGXPacketEvent chunk(377, ALLID);
            const size_t n = std::min<size_t>(bytes - at, 2048);
            std::memcpy(chunk.GetData()->data, data.data() + at, n);
            chunk.GetData()->player = kReceiver;
            chunk.GetData()->size = static_cast<int32_t>(n);
            EXPECT_EQ(page.Update(&chunk), 3);
            // After the last chunk no percentage is shown any more, so there is nothing to
            // compare.
            if (page.m_Transfer.m_nDone == page.m_Transfer.m_nTotal)
                break;
            // Every 50th chunk of the large file, and each of the small.
            if ((at / 2048) % 50 != 0)
                continue;
            page.Draw(0);
            const std::vector<uint16_t> shown = Screen();
            const int32_t done = page.m_Transfer.m_nDone;
            // Pretends the transfer is complete so that the page draws itself without the number;
            // the test then prints the expected number there and compares whole screens. The real
            // count is put back before the next chunk arrives.
            page.m_Transfer.m_nDone = page.m_Transfer.m_nTotal;
            page.Draw(0);
            page.m_Transfer.m_nDone = done;
            const int percent = static_cast<int>(int64_t{done} * 100 / static_cast<int64_t>(bytes));
            font->PrintRight(std::to_string(percent).c_str(), 170, 410, CVideo::pBackBuffer, 0xFFFF, nullptr);
            EXPECT_TRUE(Screen() == shown) << "the page shows " << percent << "%";
            printed.push_back(percent);
        }
        // Done: the percentage goes and the file is the host's.
        EXPECT_EQ(page.m_Transfer.m_nDone, static_cast<int32_t>(bytes));
        EXPECT_TRUE(Read("scenarios/got.gxg") == data);
        // The first chunk of two is drawn at 2048 * 100 / 2049, rounded down to 99; the second
        // completes the file.
        if (bytes == 2049)
            EXPECT_EQ(printed, std::vector<int>{99});
        if (bytes <= 2048)
            EXPECT_TRUE(printed.empty()) << "one chunk or none: finished at once";
        // Chunks 0, 50 and so on up to 450 are drawn, which makes ten; the last, 488, leaves the
        // loop before drawing.
        if (bytes == 1000000)
            EXPECT_EQ(printed.size(), 10u);
    }
}

}  // namespace
