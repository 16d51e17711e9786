// The scenario's packing and its transfer to a joining machine, headless:
// files of given sizes are written into the user folder at test time, the
// host's side is driven by the receiver's answers and the receiver is fed
// the host's events, well-formed and hostile.
#include "InterfaceFixture.h"

#include <bzlib.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "frontend/FrontEnd.h"
#include "frontend/FrontFile.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Bzip.h"
#include "multiplayer/session/Network.h"
#include "multiplayer/session/ScenarioChecksum.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Scheduler.h"

namespace {

namespace fs = std::filesystem;
using uitest::InterfaceTest;

// Seeded, so the same size and seed give the same bytes in each run. The alphabet has exactly 24
// characters, so the modulo never reaches the terminating zero; it holds no capital B either, so
// this text can't pass for a bzip2 stream.
std::string Bytes(size_t n, unsigned seed = 7)
{
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>("header = { name = \"x\" }\n"[random() % 24]);
    return s;
}

// One bzip2 stream in memory, made by the library itself, so the receiving side is tested without
// CBzip's own packing.
std::string Packed(const std::string& data)
{
    // Packing can make small or random input longer. A fiftieth plus 1024 bytes covers that: empty
    // data still gets 1024 bytes of room, 50000 bytes get 52024.
    std::vector<char> out(data.size() + data.size() / 50 + 1024);
    // Passed both ways: the room on entry, the stream's length on return, which is why the result
    // is cut to it below.
    unsigned length = static_cast<unsigned>(out.size());
    EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(data.data()),
                                       static_cast<unsigned>(data.size()), 9, 0, 0),
              BZ_OK);
    return std::string(out.data(), length);
}

// Holds the state that both ends of a transfer share: the network object with the local slot, the
// event scheduler, the scenario name in gFrontEnd and the unpacking bound. TearDown resets these
// globals, so a test may change them freely.
class TransferTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        InstallEventRouting();
        // 64 MiB lies far above what the ordinary tests unpack. Tests of the bound lower it
        // themselves, after building their data.
        CBzip::SetMaxBytes(64 * 1024 * 1024);
        CNetwork::pDP = new CDirectPlay();
        // This machine is player 1, so the events addressed to player 1 are the ones the receiver
        // acts on.
        CNetwork::pDP->m_nLocalSlot = 1;
    }
    // Undoes the transfer's own state first and the base fixture's last, the reverse of SetUp.
    void TearDown() override
    {
        delete CNetwork::pDP;
        CNetwork::pDP = nullptr;
        gEventScheduler.Erase();
        CloseAllMessageBoxWindows();
        gFrontEnd.m_szScenarioName[0] = '\0';
        CBzip::SetMaxBytes(0);
        InterfaceTest::TearDown();
    }

    // Replaces a file of the same name. The stream is a temporary, closed at the end of its
    // statement, so the bytes are on disk when the function returns.
    void Write(const std::string& path, const std::string& bytes)
    {
        const fs::path file = user / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, just like an empty one; where that matters the
    // tests ask Exists as well.
    std::string Read(const std::string& path) const
    {
        std::ifstream in(user / path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& path) const { return fs::exists(user / path); }

    // Every file below the user folder but the fixture's settings record.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> found;
        // The directory order is unspecified, so the result is compared only with lists of at most
        // one path. Folders aren't listed, and an empty one goes unnoticed.
        for (const auto& entry : fs::recursive_directory_iterator(user))
            if (entry.is_regular_file() && entry.path().filename() != "config.gx")
                found.push_back(fs::relative(entry.path(), user).generic_string());
        return found;
    }

    // The receiver, asked for `name` (a base name), is sent `data` in chunks
    // of `chunk` bytes after a header announcing `size`.
    void Receive(CFrontFileClient& client, const char* name, const std::string& data, int size, int chunk = 2048)
    {
        std::snprintf(gFrontEnd.m_szScenarioName, sizeof gFrontEnd.m_szScenarioName, "%s.gxg", name);
        // The order matters: a header is acted on only when a file has been asked for and the name
        // is set.
        client.ExpectFile();
        CGXInitPacketEvent header(376, ALLID);
        header.GetData()->player = 1;
        header.GetData()->size = size;
        // Update answers 3 whether it takes an event or refuses it, so the outcome has to be read
        // from m_nFinished and the files.
        EXPECT_EQ(client.Update(&header), 3);
        // 5000 bytes go out as 2048, 2048 and 904. Empty data sends no chunk at all, leaving the
        // header on its own.
        for (size_t at = 0; at < data.size(); at += static_cast<size_t>(chunk)) {
            CGXPacketEvent packet(377, ALLID);
            const size_t n = std::min(data.size() - at, static_cast<size_t>(chunk));
            // The copy stops at 2048 bytes, the most a chunk carries, whatever length the caller
            // chose.
            std::memcpy(packet.GetData()->data, data.data() + at, std::min<size_t>(n, 2048));
            packet.GetData()->player = 1;
            packet.GetData()->size = static_cast<int32_t>(n);
            EXPECT_EQ(client.Update(&packet), 3);
        }
    }
};

// ------------------------------------------------------------ packing

TEST_F(TransferTest, PackingRoundTripsAndUnpackingRemovesThePackedFile)
{
    for (size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{100000}}) {
        const std::string data = Bytes(size);
        Write("scenarios/a.gxg", data);
        CBzip bzip;
        ASSERT_EQ(bzip.CompressFile("scenarios/a", false), 1) << size;
        const std::string packed = Read("scenarios/a.bz2");
        ASSERT_GE(packed.size(), 4u);
        EXPECT_EQ(packed.substr(0, 3), "BZh") << "a valid stream, empty files too";
        // With the game file gone, the comparison below can only succeed on bytes that came out of
        // the packed file.
        fs::remove(user / "scenarios/a.gxg");
        ASSERT_EQ(bzip.DecompressFile("scenarios/a"), 1) << size;
        EXPECT_EQ(Read("scenarios/a.gxg"), data) << size;
        EXPECT_FALSE(Exists("scenarios/a.bz2"));
    }
}

TEST_F(TransferTest, AnUpToDatePackedFileIsReusedAndAStaleOneReplaced)
{
    Write("scenarios/a.gxg", Bytes(5000, 1));
    // Not a bzip2 stream, so any repacking would show in the contents.
    Write("scenarios/a.bz2", "kept as it is");
    // Packed after the game file, to the full time resolution.
    fs::last_write_time(user / "scenarios/a.bz2", fs::last_write_time(user / "scenarios/a.gxg"));
    CBzip bzip;
    // Equal write times count as up to date; only a newer game file forces a new packing.
    EXPECT_EQ(bzip.CompressFile("scenarios/a", true), 1);
    EXPECT_EQ(Read("scenarios/a.bz2"), "kept as it is");

    // A game file changed a moment later, within the same second. Both
    // times lie in the past: the file system stamps a new file from a
    // coarse clock, so a time a millisecond ahead of now could still be
    // ahead of the packed file written next.
    const auto past = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() -
                                                               std::chrono::seconds(10)) +
                      std::chrono::milliseconds(100);
    // The packed file is stamped 100 ms into the second and the game file 101 ms, so a comparison
    // in whole seconds would take them for equal and keep the stale file.
    fs::last_write_time(user / "scenarios/a.bz2", past);
    fs::last_write_time(user / "scenarios/a.gxg", past + std::chrono::milliseconds(1));
    EXPECT_EQ(bzip.CompressFile("scenarios/a", true), 1);
    EXPECT_EQ(Read("scenarios/a.bz2").substr(0, 3), "BZh");
    // The two differ in content, yet the answer is 1: the packed file has just been written and is
    // about ten seconds newer than the game file. A missing second file gives 0.
    EXPECT_EQ(CBzip::SameFile("scenarios/a.bz2", "scenarios/a.gxg"), 1);
    EXPECT_EQ(CBzip::SameFile("scenarios/a.gxg", "scenarios/missing.gxg"), 0);
}

TEST_F(TransferTest, AFailedUnpackingKeepsTheOldGameFileAndLeavesNothingBehind)
{
    // Made from another seed than the packed data, so even a partly overwritten game file would be
    // noticed.
    const std::string old = Bytes(3000, 2);
    Write("scenarios/a.gxg", old);
    CBzip bzip;

    // A stream cut in the middle, one with a broken byte, and one that
    // expands past the bound.
    std::string cut = Packed(Bytes(50000, 3));
    // The stream header survives the cut, so the data is still recognised as bzip2 and fails only
    // when it ends too early.
    cut.resize(cut.size() / 2);
    std::string broken = Packed(Bytes(50000, 4));
    // Flips four bits in the middle of the block, which the checksum bzip2 keeps for each block
    // brings to light.
    broken[broken.size() / 2] ^= 0x55;
    const std::string bomb = Packed(std::string(300000, 'a'));
    // The 50000 bytes of the first two streams would fit this bound, so those fail by their damage
    // alone; only the 300000 letters exceed it.
    CBzip::SetMaxBytes(100000);
    for (const std::string* data : std::initializer_list<const std::string*>{&cut, &broken, &bomb}) {
        Write("scenarios/a.bz2", *data);
        // Unpacking uses up the packed file on failure too, so each round has to write its own.
        EXPECT_EQ(bzip.DecompressFile("scenarios/a"), 0);
        EXPECT_EQ(Read("scenarios/a.gxg"), old);
        EXPECT_EQ(Files(), std::vector<std::string>{"scenarios/a.gxg"}) << "no packed or temporary file";
    }
    EXPECT_EQ(bzip.DecompressFile("scenarios/missing"), 0);
    EXPECT_FALSE(Exists("scenarios/missing.gxg")) << "no empty game file for a missing packed one";
}

// Files the bzip2 tool itself makes: one stream per input file of
// `bzip2 -c a b`, as many as were concatenated. Each unpacks to what
// `bzip2 -dc` gives of it; bytes after the last stream are refused.
TEST_F(TransferTest, EveryStreamOfAFileTheBzip2ToolMadeIsUnpacked)
{
    // The tool works in a folder of its own, away from the scenario folder that CBzip reads and
    // writes.
    const fs::path work = user / "made";
    fs::create_directories(work);
    auto writeAt = [&](const char* name, const std::string& bytes) {
        std::ofstream(work / name, std::ios::binary) << bytes;
    };
    writeAt("a", Bytes(70000, 11));  // streams longer than the reader's 5000-byte buffer
    writeAt("b", Bytes(3, 12));
    writeAt("c", "");
    writeAt("d", Bytes(200000, 13));
    // Runs inside the work folder, so the commands can use bare file names. A machine without
    // bzip2 fails here, with the command in the message.
    auto tool = [&](const std::string& arguments) {
        const std::string command = "cd '" + work.string() + "' && " + arguments;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    };
    auto readAt = [&](const char* name) {
        std::ifstream in(work / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The empty file c sits in the middle of the four, so a reader that takes a stream without
    // output for the end of the file would lose d and a.
    tool("bzip2 -c a b > two.bz2 && bzip2 -c b c d a > four.bz2 && bzip2 -c a > one.bz2");
    tool("bzip2 -dc two.bz2 > two.out && bzip2 -dc four.bz2 > four.out");
    // Checks the reference before relying on it: 70000 + 3 bytes, in the order of the arguments.
    ASSERT_EQ(readAt("two.out"), readAt("a") + readAt("b")) << "the tool's own unpacking";
    const std::string two = readAt("two.bz2");
    const std::string four = readAt("four.bz2");
    const std::string one = readAt("one.bz2");
    // `unpacked` counts only where `taken` is true; a refused file must leave the old game file in
    // place.
    struct Case {
        const char* what;
        std::string packed;
        bool taken;
        std::string unpacked;
    } cases[] = {
        {"two streams", two, true, readAt("two.out")},
        {"four streams, one of them empty", four, true, readAt("four.out")},
        {"two streams and a stray byte", two + "x", false, ""},
        {"two streams and zero bytes", two + std::string(16, '\0'), false, ""},
        {"two streams and three bytes of a header", two + "BZh", false, ""},
        {"two streams, the second cut short", two.substr(0, two.size() - 20), false, ""},
        {"one stream and the start of a second", one + one.substr(0, one.size() / 2), false, ""},
    };
    const std::string old = Bytes(3000, 14);
    CBzip bzip;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("scenarios/a.gxg", old);
        Write("scenarios/a.bz2", c.packed);
        EXPECT_EQ(bzip.DecompressFile("scenarios/a"), c.taken ? 1 : 0);
        const std::string now = Read("scenarios/a.gxg");
        // The sizes are compared on their own and the contents only as a truth value, so a failure
        // doesn't print up to 270003 bytes of text.
        EXPECT_EQ(now.size(), c.taken ? c.unpacked.size() : old.size());
        EXPECT_TRUE(now == (c.taken ? c.unpacked : old));
        EXPECT_FALSE(Exists("scenarios/a.bz2"));
    }
}

// Without the leading BZh the bytes are copied unchanged, which lets a receiver accept a file that
// was sent unpacked.
TEST_F(TransferTest, DataWithoutAStreamHeaderIsTakenAsTheFileItselfUnderTheSameBound)
{
    CBzip bzip;
    Write("scenarios/a.bz2", "header = { name = \"plain\" }\n");
    EXPECT_EQ(bzip.DecompressFile("scenarios/a"), 1);
    EXPECT_EQ(Read("scenarios/a.gxg"), "header = { name = \"plain\" }\n");
    // One byte less than the eleven written next, so the copy is refused and the earlier game file
    // stays.
    CBzip::SetMaxBytes(10);
    Write("scenarios/a.bz2", "eleven byte");
    EXPECT_EQ(bzip.DecompressFile("scenarios/a"), 0);
    EXPECT_EQ(Read("scenarios/a.gxg"), "header = { name = \"plain\" }\n");
}

TEST_F(TransferTest, TheChecksumAddsSignedBytesToTheSeedAndWraps)
{
    // The length is given explicitly. As signed bytes the three are 1, -1 and -128, together -128,
    // so a seed of 10 ends at -118; unsigned bytes would give 394.
    Write("scenarios/c.gxg", std::string("\x01\xff\x80", 3));
    int32_t size = 0, sum = 0;
    ASSERT_TRUE(ScenarioFileChecksum("scenarios/c.gxg", 10, &size, &sum));
    EXPECT_EQ(size, 3);
    EXPECT_EQ(sum, 10 + 1 - 1 - 128);
    // The sum crosses the limit both ways: the first byte wraps it to INT32_MIN, the second brings
    // it back to INT32_MAX, and the third leaves 2147483519.
    ASSERT_TRUE(ScenarioFileChecksum("scenarios/c.gxg", INT32_MAX, &size, &sum));
    // The expected value is computed unsigned, since a signed overflow in the test itself would be
    // undefined.
    EXPECT_EQ(static_cast<uint32_t>(sum), static_cast<uint32_t>(INT32_MAX) + static_cast<uint32_t>(-128));
    EXPECT_FALSE(ScenarioFileChecksum("scenarios/none.gxg", 0, &size, &sum));
}

// ------------------------------------------------------------ the announced name

TEST(AnnouncedScenarioName, OnlyABareFileInTheScenarioFoldersBecomesALocalPath)
{
    // The folder matches in any case, but what follows it must be one non-empty name without a
    // separator of either kind. Two dots in a row are refused even inside a name, as in a..b.
    const struct {
        const char* name;
        bool taken;
    } cases[] = {
        {"scenarios/Discovery", true},
        {"Scenarios/Save Games/autosave", true},
        {"SCENARIOS/x", true},
        {"scenarios/", false},
        {"../x", false},
        {"/etc/passwd", false},
        {"scenarios/../../x", false},
        {"scenarios/a..b", false},
        {"scenarios/sub/x", false},
        {"scenarios/a\\b", false},
        {"DB/country", false},
        {"Scenarios/save gamesx/y", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAnnouncedScenarioName(c.name), c.taken) << c.name;
    // The folder's 10 characters plus 255 make 265, still taken; one more character is refused.
    EXPECT_TRUE(IsAnnouncedScenarioName(("scenarios/" + std::string(255, 'a')).c_str()));
    EXPECT_FALSE(IsAnnouncedScenarioName(("scenarios/" + std::string(256, 'a')).c_str())) << "300 characters";
}

// ------------------------------------------------------------ the transfer

TEST_F(TransferTest, ChunksOf2048BytesDrivenByTheReceiversAnswers)
{
    // Nothing, exactly one chunk, one byte more than a chunk, and a length that needs three.
    for (int size : {0, 2048, 2049, 5000}) {
        Write("scenarios/s.gxg", Bytes(static_cast<size_t>(size), static_cast<unsigned>(size)));
        // With false as the last argument the host serves the game file as it stands, so m_nTotal
        // equals the file's own size.
        CFrontFileHost host("scenarios/s", 1, false);
        ASSERT_TRUE(host.IsOpen());
        EXPECT_EQ(host.m_nTotal, size);
        CGXIntEvent answer(378, ALLID);
        // The value names the answering player; it has to match the player the host was made for.
        answer.GetData()->value = 1;
        std::vector<int> chunks;
        int r = 0;
        // Each answer releases one chunk, and m_nDone is noted after it. The call that returns
        // something other than 3 ends the loop without a note. The guard stops a host that never
        // finishes; the longest file needs only three chunks.
        for (int guard = 0; guard < 10 && (r = host.Update(&answer)) == 3; ++guard)
            chunks.push_back(host.m_nDone);
        // The end is reported one answer after the last chunk, so an empty file finishes on the
        // first answer.
        EXPECT_EQ(r, CFrontEndPageBase::kFinished) << size;
        // Running totals: 5000 bytes give 2048, 4096 and 5000, and 2049 bytes give 2048 and 2049.
        // An empty file gives an empty list.
        std::vector<int> expected;
        for (int done = 0; done < size;)
            expected.push_back(done = std::min(done + 2048, size));
        EXPECT_EQ(chunks, expected) << size;
        CGXIntEvent other(378, ALLID);
        other.GetData()->value = 2;
        EXPECT_EQ(host.Update(&other), 0) << "another player's answer";
    }
}

TEST_F(TransferTest, AHostFileThatCannotBeOpenedShowsABoxAndSendsNothing)
{
    CFrontFileHost host("scenarios/none", 1, true);
    EXPECT_FALSE(host.IsOpen());
    EXPECT_NE(host.m_pBox, nullptr);
    // Nothing was queued for the other machine, not even a header.
    EXPECT_EQ(gEventScheduler.GetExternalCount(), 0);
}

TEST_F(TransferTest, TheReceiverWritesUnpacksAndKeepsOnlyTheGameFile)
{
    // Sizes before packing. Even the empty one arrives as a short stream, and the million bytes
    // are more than one 900000-byte bzip2 block holds and take many chunks.
    for (size_t size : {size_t{0}, size_t{2048}, size_t{2049}, size_t{1000000}}) {
        // The seed changes with the size, so the file left by the round before can't satisfy the
        // comparison.
        const std::string data = Bytes(size, static_cast<unsigned>(size) + 1);
        const std::string packed = Packed(data);
        CFrontFileClient client;
        Receive(client, "scenarios/got", packed, static_cast<int>(packed.size()));
        EXPECT_EQ(client.m_nFinished, 1) << size;
        EXPECT_EQ(client.m_nDone, client.m_nTotal);
        EXPECT_EQ(Read("scenarios/got.gxg"), data) << size;
        EXPECT_EQ(Files(), std::vector<std::string>{"scenarios/got.gxg"});
        EXPECT_EQ(gFrontEnd.m_szScenarioName[0], '\0') << "the name is used once";
    }
    // An empty file: the header alone completes it.
    CFrontFileClient empty;
    // Unlike size 0 above, no stream arrives here at all: the announced size is zero, so there is
    // no chunk to wait for.
    Receive(empty, "scenarios/empty", "", 0);
    EXPECT_EQ(empty.m_nFinished, 1);
    // Asked separately, because Read returns an empty string for a missing file as well.
    EXPECT_TRUE(Exists("scenarios/empty.gxg"));
    EXPECT_EQ(Read("scenarios/empty.gxg"), "");
    // The host's unpacked fallback: taken as it is.
    CFrontFileClient client;
    Receive(client, "scenarios/plain", "header = { }\n", 13);
    EXPECT_EQ(client.m_nFinished, 1);
    EXPECT_EQ(Read("scenarios/plain.gxg"), "header = { }\n");
}

TEST_F(TransferTest, HostileTransferEventsAreRefusedAndWriteNothingOutsideTheScenarioFolders)
{
    // Most cases aim at this name, so a refused transfer that touched the game file would change
    // these bytes.
    const std::string old = Bytes(1000, 9);
    Write("scenarios/keep.gxg", old);
    const std::string good = Packed(Bytes(3000, 5));
    const int goodSize = static_cast<int>(good.size());
    // The 3000 bytes inside the good stream fit this bound, so cases built on it fail for the
    // reason they name.
    CBzip::SetMaxBytes(100000);
    const std::string bomb = Packed(std::string(300000, 'b'));

    // A null name stands for the 300-character one built below. A chunk of 0 or 2049 is only what
    // the packet claims; the bytes copied always fit its buffer.
    const struct {
        const char* what;
        const char* name;
        std::string data;
        int size;
        int chunk;
    } cases[] = {
        {"a name leaving the folders", "../x", good, goodSize, 2048},
        {"an absolute name", "/etc/passwd", good, goodSize, 2048},
        {"a 300-character name", nullptr, good, goodSize, 2048},
        {"a negative size", "scenarios/keep", good, -1, 2048},
        {"a size past the bound", "scenarios/keep", good, 2147483647, 2048},
        {"an empty chunk", "scenarios/keep", good, goodSize, 0},
        {"a chunk of 2049 bytes", "scenarios/keep", good + good, 2 * goodSize, 2049},
        {"chunks past the size", "scenarios/keep", good, goodSize - 10, 2048},
        {"a stream expanding past the bound", "scenarios/keep", bomb, static_cast<int>(bomb.size()), 2048},
        {"data damaged in transit", "scenarios/keep", good.substr(0, good.size() / 2) + std::string(good.size() / 2, 'x'),
         goodSize, 2048},
    };
    const std::string longName = "scenarios/" + std::string(290, 'n');
    for (const auto& c : cases) {
        CFrontFileClient client;
        const char* name = c.name ? c.name : longName.c_str();
        std::snprintf(gFrontEnd.m_szScenarioName, sizeof gFrontEnd.m_szScenarioName, "%s.gxg", name);
        client.ExpectFile();
        CGXInitPacketEvent header(376, ALLID);
        header.GetData()->player = 1;
        header.GetData()->size = c.size;
        EXPECT_EQ(client.Update(&header), 3) << c.what;
        // A step of at least one keeps the loop moving for the empty chunk.
        for (size_t at = 0; at < c.data.size(); at += static_cast<size_t>(std::max(c.chunk, 1))) {
            CGXPacketEvent packet(377, ALLID);
            // For the case of 2049 this copies 2048 bytes while the size field below still says
            // 2049.
            const size_t n = std::min(c.data.size() - at, static_cast<size_t>(std::clamp(c.chunk, 1, 2048)));
            std::memcpy(packet.GetData()->data, c.data.data() + at, n);
            packet.GetData()->player = 1;
            packet.GetData()->size = c.chunk == 2049 ? 2049 : c.chunk == 0 ? 0 : static_cast<int32_t>(n);
            EXPECT_EQ(client.Update(&packet), 3) << c.what;
            if (c.chunk == 0)
                break;
        }
        EXPECT_NE(client.m_nFinished, 1) << c.what;
        EXPECT_EQ(Read("scenarios/keep.gxg"), old) << c.what;
        // The client is still alive here, so the clean-up has to happen on the refusal itself and
        // not in its destructor.
        EXPECT_EQ(Files(), std::vector<std::string>{"scenarios/keep.gxg"}) << c.what;
    }
    // Where "../x" would have put its packed file: beside the user folder, which Files() doesn't
    // search.
    EXPECT_FALSE(fs::exists(user.parent_path() / "x.bz2"));
}

TEST_F(TransferTest, AHeaderWithoutARequestOrForAnotherPlayerDoesNothing)
{
    CFrontFileClient client;
    // Set by hand and without ExpectFile, so the name alone is shown not to be enough.
    std::snprintf(gFrontEnd.m_szScenarioName, sizeof gFrontEnd.m_szScenarioName, "scenarios/x.gxg");
    CGXInitPacketEvent header(376, ALLID);
    header.GetData()->player = 1;
    header.GetData()->size = 10;
    EXPECT_EQ(client.Update(&header), 3);
    EXPECT_EQ(client.m_pFile, nullptr) << "no request outstanding";
    // From here a file is asked for, so only the wrong player number keeps the next header from
    // opening one.
    client.ExpectFile();
    header.GetData()->player = 2;
    EXPECT_EQ(client.Update(&header), 3);
    EXPECT_EQ(client.m_pFile, nullptr) << "meant for another machine";
    CGXPacketEvent packet(377, ALLID);
    packet.GetData()->player = 1;
    packet.GetData()->size = 5;
    EXPECT_EQ(client.Update(&packet), 3);
    EXPECT_TRUE(Files().empty()) << "a chunk outside a transfer";
    // The name was used by an earlier header: a second one does nothing.
    header.GetData()->player = 1;
    // Emptied by hand, the state a completed transfer leaves behind.
    gFrontEnd.m_szScenarioName[0] = '\0';
    EXPECT_EQ(client.Update(&header), 3);
    EXPECT_EQ(client.m_pFile, nullptr);
}

}  // namespace
