// The discovery datagram parsers over arbitrary bytes, as host and as
// searcher: an accepted request or answer rebuilds to the same bytes, a host
// answers only well-formed requests of its own game with a well-formed
// answer, and a searcher's list never passes its bound.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "DirectXCompat/dplay/IDirectPlayImp4.h"
#include "Elements/Logging.h"

using namespace Hollin;

// Silences the log and sets the game name that requests and answers are matched against; it must
// be set before the first input, since the host is built and every check made with it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Hollin::setLogSink([](const char*) {});
    std::strcpy(gGameName, "GXII");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Host and searcher are built on the first input and kept for the whole run, so the searcher's
    // list can grow from one input to the next.
    static IDirectPlayImp4* host = [] {
        auto* object = new IDirectPlayImp4;
        static char name[] = "Fuzz session";
        Windows::DPSESSIONDESC2 desc{};
        desc.lpszSessionNameA = name;
        desc.dwMaxPlayers = 8;
        object->SetSessionDesc(&desc, 0);
        object->UpdateEnumerationResponseData(true, &desc);
        return object;
    }();
    static IDirectPlayImp4* searcher = new IDirectPlayImp4;

    uint32_t cookie = 0;
    if (ParseEnumerationRequest(data, size, gGameName, &cookie)) {
        uint8_t again[64];
        // The rebuilt length is compared first, so memcmp runs only over bytes that were really
        // written to the buffer.
        if (BuildEnumerationRequest(gGameName, cookie, again, sizeof again) != size ||
            std::memcmp(again, data, size) != 0)
            __builtin_trap();
    }
    if (size >= 4) {
        // The input's first four bytes serve as the cookie the answer must carry, which lets one
        // input supply both sides. A 20-byte input leaves a 16-byte answer.
        std::memcpy(&cookie, data, 4);
        FoundHost found;
        const uint8_t* answer = data + 4;
        size_t answerSize = size - 4;
        if (ParseEnumerationAnswer(answer, answerSize, gGameName, cookie, &found)) {
            EnumerationWords w{found.dwFlags, found.dwUser1, found.dwUser2, found.dwUser3,
                               found.dwUser4, found.dwMaxPlayers, found.dwCurrentPlayers};
            uint8_t again[400];
            size_t n = std::strlen(gGameName);
            size_t built = BuildEnumerationAnswer(gGameName, cookie, 0, found.port, found.sessionName, w, again,
                                                  sizeof again);
            if (built != answerSize || found.port == 0) __builtin_trap();
            // The parser does not hand this field back, so it is copied from the input before
            // comparing. With the four-letter name it covers bytes 11 to 14; the length check
            // above must come first.
            std::memcpy(again + n + 7, answer + n + 7, 4);  // the skipped bind address
            if (std::memcmp(again, answer, built) != 0) __builtin_trap();
        }
    }

    // The callback runs only when the host replies. It then demands that the input was a valid
    // request and that the reply parses under that request's own cookie.
    host->HandleDatagram(data, size, 0x0100007F, 0x3930, true, [&](const uint8_t* reply, size_t replySize) {
        uint32_t requestCookie = 0;
        if (!ParseEnumerationRequest(data, size, gGameName, &requestCookie)) __builtin_trap();
        FoundHost parsed;
        if (!ParseEnumerationAnswer(reply, replySize, gGameName, requestCookie, &parsed)) __builtin_trap();
    });
    searcher->HandleDatagram(data, size, 0x0100007F, 0x3930, false);
    // Checked after every input, because the list carries over and the bound has to hold across
    // the whole run.
    if (searcher->FoundHostCount() > int(kMaxFoundHosts)) __builtin_trap();
    return 0;
}
