/*
 * Builds the connection text from a list of typed address elements, or tells the caller how large
 * a buffer that text needs.
 */
#include "DirectXCompat/dplay/IDirectPlayLobbyImp3.h"

#include <cstdlib>
#include <cstring>

#include "Elements/Logging.h"

namespace Hollin {

Windows::HRESULT IDirectPlayLobbyImp3::CreateCompoundAddress(const Windows::DPCOMPOUNDADDRESSELEMENT* elements,
                                                             Windows::DWORD count, void* address,
                                                             Windows::DWORD* size) {
    if (!address) {
        // Callers ask for the size first, then call again with a buffer of that many bytes; the
        // incoming size is never read.
        if (size) *size = kConnectionDataSize;
        return Windows::DP_OK;
    }
    char* out = static_cast<char*>(address);
    for (Windows::DWORD i = 0; elements && i < count; ++i) {
        const Windows::DPCOMPOUNDADDRESSELEMENT& element = elements[i];
        if (element.guidDataType == Windows::DPAID_ServiceProvider) {
            // Compares addresses, not GUID contents, so an equal copy of the provider GUID also
            // ends the program.
            if (element.lpData != &Windows::DPSPGUID_TCPIP) {
                HX_ASSERT(element.lpData == &Windows::DPSPGUID_TCPIP);
                std::exit(1);
            }
        } else if (element.guidDataType == Windows::DPAID_INet) {
            HX_ASSERT(element.dwDataSize <= kConnectionDataSize);
            // The text is copied up to its zero, its data size or 1023 bytes,
            // whichever comes first, and always terminated.
            const char* text = static_cast<const char*>(element.lpData);
            // A data size of 9 gives limit 9; 1024 or more gives 1023, so the zero lands at
            // out[1023] at the latest.
            size_t limit = element.dwDataSize < kConnectionDataSize ? element.dwDataSize : kConnectionDataSize - 1;
            size_t length = text ? strnlen(text, limit) : 0;
            if (length) std::memcpy(out, text, length);
            // Null text gives an empty string, and a later address element overwrites an earlier
            // one.
            out[length] = 0;
            if (size) *size = kConnectionDataSize;
        }
    }
    return Windows::DP_OK;
}

}  // namespace Hollin
