// The DirectPlay lobby object: turns the chosen connection into the address
// text that the DirectPlay object's InitializeConnection takes. Everything
// else answers success and does nothing.
#pragma once

#include "DirectXCompat/dplay/dplay.h"
#include "WindowsCompat/IUnknownImp.h"

namespace Hollin {

// Counts the terminating zero, so the longest text is 1023 bytes. CreateCompoundAddress both
// reports this size and bounds its copy by it, so the two stay in step.
constexpr Windows::DWORD kConnectionDataSize = 1024;

// Joins the lobby interface with the shared reference counting of IUnknownImp. The methods that do
// nothing still return DP_OK, so a caller can't tell from the result that no work was done: output
// parameters keep whatever they held before.
class IDirectPlayLobbyImp3 : public Windows::IDirectPlayLobby3, public IUnknownImp {
 public:
    IDirectPlayLobbyImp3() = default;

    // The output pointer is not written, so a caller must not use it on the strength of DP_OK
    // unless it set it beforehand.
    Windows::HRESULT QueryInterface(Windows::REFIID, void**) override { return Windows::DP_OK; }
    // Forwards by qualified name, so that calls through the lobby interface reach the count kept
    // by IUnknownImp.
    Windows::ULONG AddRef() override { return IUnknownImp::AddRef(); }
    Windows::ULONG Release() override { return IUnknownImp::Release(); }

    Windows::HRESULT Connect(Windows::DWORD, Windows::IDirectPlay2**, Windows::IUnknown*) override { return Windows::DP_OK; }
    Windows::HRESULT CreateAddress(const Windows::GUID&, const Windows::GUID&, const void*, Windows::DWORD, void*,
                                   Windows::DWORD*) override { return Windows::DP_OK; }
    // The callback is never invoked here or in the other enumerations, which a caller sees as an
    // empty list.
    Windows::HRESULT EnumAddress(Windows::LPDPENUMADDRESSCALLBACK, const void*, Windows::DWORD,
                                 void*) override { return Windows::DP_OK; }
    Windows::HRESULT EnumAddressTypes(Windows::LPDPLENUMADDRESSTYPESCALLBACK, const Windows::GUID&, void*,
                                      Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT EnumLocalApplications(Windows::LPDPLENUMLOCALAPPLICATIONSCALLBACK, void*,
                                           Windows::DWORD) override { return Windows::DP_OK; }
    // Leaves the size unwritten, so the usual first call to learn a buffer size yields nothing.
    Windows::HRESULT GetConnectionSettings(Windows::DWORD, void*, Windows::DWORD*) override { return Windows::DP_OK; }
    // Reports success without a message; a loop that reads until an error would not end.
    Windows::HRESULT ReceiveLobbyMessage(Windows::DWORD, Windows::DWORD, Windows::DWORD*, void*,
                                         Windows::DWORD*) override { return Windows::DP_OK; }
    Windows::HRESULT RunApplication(Windows::DWORD, Windows::DWORD*, Windows::DPLCONNECTION*,
                                    Windows::HANDLE) override { return Windows::DP_OK; }
    Windows::HRESULT SendLobbyMessage(Windows::DWORD, Windows::DWORD, void*, Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT SetConnectionSettings(Windows::DWORD, Windows::DWORD, Windows::DPLCONNECTION*) override { return Windows::DP_OK; }
    Windows::HRESULT SetLobbyMessageEvent(Windows::DWORD, Windows::DWORD, Windows::HANDLE) override { return Windows::DP_OK; }

    // Without a buffer: the size 1024. With one: the address element's text,
    // at most 1023 bytes and always terminated; a service provider other than
    // the layer's TCP/IP object ends the program.
    Windows::HRESULT CreateCompoundAddress(const Windows::DPCOMPOUNDADDRESSELEMENT* elements, Windows::DWORD count,
                                           void* address, Windows::DWORD* size) override;

    Windows::HRESULT ConnectEx(Windows::DWORD, Windows::REFIID, void**, Windows::IUnknown*) override { return Windows::DP_OK; }
    Windows::HRESULT RegisterApplication(Windows::DWORD, Windows::DPAPPLICATIONDESC*) override { return Windows::DP_OK; }
    Windows::HRESULT UnregisterApplication(Windows::DWORD, const Windows::GUID&) override { return Windows::DP_OK; }
    // Returns at once instead of blocking until settings arrive.
    Windows::HRESULT WaitForConnectionSettings(Windows::DWORD) override { return Windows::DP_OK; }
};

}  // namespace Hollin
