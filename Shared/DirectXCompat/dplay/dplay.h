// The DirectPlay 4 and DirectPlay lobby 3 interfaces with their published
// records, flags and result codes, as the game's session layer uses them.
#pragma once

#include <cstdint>

#include "WindowsCompat/Unknwn.h"
#include "WindowsCompat/WinTypes.h"

namespace Windows {

// Players and groups draw their ids from this one type, which is itself a plain DWORD, so the
// compiler catches neither a swapped player and group nor an id passed where flags belong.
typedef DWORD DPID;

// Both names are 0 and the position decides the meaning: as the sender a Receive reports, 0 marks
// a system message; as the recipient of a Send, it addresses everybody. A real player can
// therefore never have id 0.
constexpr DPID DPID_SYSMSG = 0;
constexpr DPID DPID_ALLPLAYERS = 0;

constexpr HRESULT DP_OK = 0;
constexpr HRESULT DPERR_GENERIC_FAILURE = -1;  // the object's one failure value
// These follow the HRESULT layout: failure bit on top, facility 0x877, then the code in the low 16
// bits, so 0x887700BE carries code 190. An empty queue is thus reported like a failure, and a
// receive loop has to tell it apart from a real one.
constexpr HRESULT DPERR_NOMESSAGES = static_cast<HRESULT>(0x887700BEu);
// By DirectPlay's contract the needed byte count comes back through the size pointer and the
// message stays queued, so the caller enlarges its buffer and repeats the call.
constexpr HRESULT DPERR_BUFFERTOOSMALL = static_cast<HRESULT>(0x8877001Eu);
constexpr HRESULT DPERR_BUSY = static_cast<HRESULT>(0x8877010Eu);

// Session flags.
constexpr DWORD DPSESSION_NEWPLAYERSDISABLED = 0x1;
// Session flags are single bits to be ORed together: host migration with keep-alive is 0x4 | 0x40
// = 0x44.
constexpr DWORD DPSESSION_MIGRATEHOST = 0x4;
constexpr DWORD DPSESSION_JOINDISABLED = 0x20;
constexpr DWORD DPSESSION_KEEPALIVE = 0x40;
constexpr DWORD DPSESSION_DIRECTPLAYPROTOCOL = 0x2000;

// Open flags.
constexpr DWORD DPOPEN_JOIN = 0x1;
// Joining and creating are alternatives, while the status flag is added to either: a join that
// reports its progress passes 0x1 | 0x80 = 0x81.
constexpr DWORD DPOPEN_CREATE = 0x2;
constexpr DWORD DPOPEN_RETURNSTATUS = 0x80;

// EnumSessions flags and the callback's time-out flag.
constexpr DWORD DPENUMSESSIONS_ASYNC = 0x10;
constexpr DWORD DPENUMSESSIONS_STOPASYNC = 0x20;
constexpr DWORD DPENUMSESSIONS_RETURNSTATUS = 0x80;
// By DirectPlay's contract the callback's session pointer is null when this flag is set, so test
// the flag before reading the description.
constexpr DWORD DPESC_TIMEDOUT = 0x1;

// EnumPlayers flags.
constexpr DWORD DPENUMPLAYERS_LOCAL = 0x8;
constexpr DWORD DPENUMPLAYERS_REMOTE = 0x10;
// The value 0x80 also serves as the status flag of Open and EnumSessions; a flag has meaning only
// for the method it is passed to.
constexpr DWORD DPENUMPLAYERS_SESSION = 0x80;

// Send and Receive flags.
constexpr DWORD DPSEND_GUARANTEED = 0x1;
constexpr DWORD DPRECEIVE_ALL = 0x1;
// This flag and the next turn Receive's id pointers from pure outputs into filters, so the ids
// must be filled in before the call. Together they are 0x6 and select one sender and one
// recipient.
constexpr DWORD DPRECEIVE_TOPLAYER = 0x2;
constexpr DWORD DPRECEIVE_FROMPLAYER = 0x4;
// A peeked message stays in the queue, so a loop that only peeks meets the same message again and
// never drains it.
constexpr DWORD DPRECEIVE_PEEK = 0x8;

constexpr DWORD DPPLAYERTYPE_PLAYER = 1;

// System message types.
constexpr DWORD DPSYS_CREATEPLAYERORGROUP = 0x0003;
// Message types are plain numbers, not bits: 0x0003 and 0x0005 share bit 0x1, so compare them with
// == and never with a mask.
constexpr DWORD DPSYS_DESTROYPLAYERORGROUP = 0x0005;
constexpr DWORD DPSYS_SESSIONLOST = 0x0031;

// Holds pointers, not characters: copying the record shares the strings, which must outlive every
// copy.
struct DPNAME {
    DWORD dwSize;
    DWORD dwFlags;
    char* lpszShortNameA;
    char* lpszLongNameA;
};

struct DPSESSIONDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    // Names one running session, whereas guidApplication names the program; two sessions of the
    // same game differ here and agree there.
    GUID guidInstance;
    GUID guidApplication;
    DWORD dwMaxPlayers;
    DWORD dwCurrentPlayers;
    // As in DPNAME, the session name and password are borrowed pointers, so a description kept
    // after an enumeration callback needs its own copies of the text.
    char* lpszSessionNameA;
    char* lpszPasswordA;
    DWORD dwReserved1;
    DWORD dwReserved2;
    // The four user values belong to the application; DirectPlay carries them with the session
    // without interpreting them.
    DWORD dwUser1;
    DWORD dwUser2;
    DWORD dwUser3;
    DWORD dwUser4;
};

// Each system message record starts with dwType. Read that field first and cast to the matching
// record afterwards, because the layouts differ behind it.
struct DPMSG_CREATEPLAYERORGROUP {
    DWORD dwType;
    DWORD dwPlayerType;
    DPID dpId;
    DWORD dwCurrentPlayers;
    void* lpData;
    DWORD dwDataSize;
    DPNAME dpnName;
    DPID dpIdParent;
    DWORD dwFlags;
};

// Matches the creation message only up to dpId: the next field there is a player count, here a
// pointer to local data. Casting to the wrong record would read one as the other.
struct DPMSG_DESTROYPLAYERORGROUP {
    DWORD dwType;
    DWORD dwPlayerType;
    DPID dpId;
    void* lpLocalData;
    DWORD dwLocalDataSize;
    void* lpRemoteData;
    DWORD dwRemoteDataSize;
    DPNAME dpnName;
    DPID dpIdParent;
    DWORD dwFlags;
};

// Nothing but the type, so this message is shorter than the other two; reading further fields
// before checking dwType would run past its end.
struct DPMSG_SESSIONLOST {
    DWORD dwType;
};

// One tagged piece of an address. CreateCompoundAddress takes an array of them with its count, for
// instance two elements: the service provider, whose data is a GUID, and the internet address
// text.
struct DPCOMPOUNDADDRESSELEMENT {
    GUID guidDataType;
    DWORD dwDataSize;
    void* lpData;
};

// Declared without a body, which is enough for the pointers in the interfaces below; code that
// reads a field or takes sizeof will not compile.
struct DPCAPS;
struct DPCHAT;
struct DPCREDENTIALS;
struct DPSECURITYDESC;
struct DPLCONNECTION;
struct DPAPPLICATIONDESC;

// In DirectPlay's enumerations a callback returns nonzero to go on and zero to stop.
typedef BOOL (*LPDPENUMCONNECTIONSCALLBACK)(const GUID* serviceProvider, void* connection, DWORD size,
                                            const DPNAME* name, DWORD flags, void* context);
// The time-out is passed by pointer so that the callback, once told that time has run out, can set
// a new value and return nonzero to keep searching.
typedef BOOL (*LPDPENUMSESSIONSCALLBACK2)(const DPSESSIONDESC2* session, DWORD* timeOut, DWORD flags,
                                          void* context);
// Groups and players are listed through this same type; playerType tells which of them an id
// names.
typedef BOOL (*LPDPENUMPLAYERSCALLBACK2)(DPID id, DWORD playerType, const DPNAME* name, DWORD flags,
                                         void* context);
typedef BOOL (*LPDPENUMADDRESSCALLBACK)(const GUID& dataType, DWORD size, const void* data, void* context);
typedef BOOL (*LPDPLENUMADDRESSTYPESCALLBACK)(const GUID& dataType, void* context, DWORD flags);
typedef BOOL (*LPDPLENUMLOCALAPPLICATIONSCALLBACK)(const DPAPPLICATIONDESC* app, void* context, DWORD flags);

// The service provider and address-element identifiers. The lobby object
// compares the service provider by the address of this object.
extern const GUID DPSPGUID_TCPIP;
extern const GUID DPAID_ServiceProvider;
extern const GUID DPAID_INet;

// The later interfaces derive from this one in a single chain, so an IDirectPlay4 object can be
// used wherever an IDirectPlay2 pointer is expected.
struct IDirectPlay2 : public IUnknown {
    virtual HRESULT AddPlayerToGroup(DPID group, DPID player) = 0;
    virtual HRESULT Close() = 0;
    virtual HRESULT CreateGroup(DPID* group, DPNAME* name, void* data, DWORD size, DWORD flags) = 0;
    // The event is how the player's owner learns of waiting messages. On a client this call is one
    // of the blocking waits that run NetWait, so it must not be made where a pause is
    // unacceptable.
    virtual HRESULT CreatePlayer(DPID* player, DPNAME* name, HANDLE event, void* data, DWORD size,
                                 DWORD flags) = 0;
    virtual HRESULT DeletePlayerFromGroup(DPID group, DPID player) = 0;
    virtual HRESULT DestroyGroup(DPID group) = 0;
    virtual HRESULT DestroyPlayer(DPID player) = 0;
    virtual HRESULT EnumGroupPlayers(DPID group, GUID* instance, LPDPENUMPLAYERSCALLBACK2 callback, void* context,
                                     DWORD flags) = 0;
    virtual HRESULT EnumGroups(GUID* instance, LPDPENUMPLAYERSCALLBACK2 callback, void* context, DWORD flags) = 0;
    virtual HRESULT EnumPlayers(GUID* instance, LPDPENUMPLAYERSCALLBACK2 callback, void* context,
                                DWORD flags) = 0;
    virtual HRESULT EnumSessions(DPSESSIONDESC2* desc, DWORD timeOut, LPDPENUMSESSIONSCALLBACK2 callback,
                                 void* context, DWORD flags) = 0;
    virtual HRESULT GetCaps(DPCAPS* caps, DWORD flags) = 0;
    virtual HRESULT GetGroupData(DPID group, void* data, DWORD* size, DWORD flags) = 0;
    virtual HRESULT GetGroupName(DPID group, void* data, DWORD* size) = 0;
    virtual HRESULT GetMessageCount(DPID player, DWORD* count) = 0;
    virtual HRESULT GetPlayerAddress(DPID player, void* data, DWORD* size) = 0;
    virtual HRESULT GetPlayerCaps(DPID player, DPCAPS* caps, DWORD flags) = 0;
    virtual HRESULT GetPlayerData(DPID player, void* data, DWORD* size, DWORD flags) = 0;
    virtual HRESULT GetPlayerName(DPID player, void* data, DWORD* size) = 0;
    // Takes raw memory rather than a DPSESSIONDESC2 because the strings are stored behind the
    // record: sizeof is not enough. The usual pattern asks for the size with a null buffer,
    // allocates, then calls again.
    virtual HRESULT GetSessionDesc(void* data, DWORD* size) = 0;
    virtual HRESULT Initialize(GUID* guid) = 0;
    virtual HRESULT Open(DPSESSIONDESC2* desc, DWORD flags) = 0;
    // The size is read and written: capacity on entry, message length on return. Reset it before
    // each call, or a short message shrinks the capacity offered for the next.
    virtual HRESULT Receive(DPID* from, DPID* to, DWORD flags, void* data, DWORD* size) = 0;
    virtual HRESULT Send(DPID from, DPID to, DWORD flags, void* data, DWORD size) = 0;
    virtual HRESULT SetGroupData(DPID group, void* data, DWORD size, DWORD flags) = 0;
    virtual HRESULT SetGroupName(DPID group, DPNAME* name, DWORD flags) = 0;
    virtual HRESULT SetPlayerData(DPID player, void* data, DWORD size, DWORD flags) = 0;
    virtual HRESULT SetPlayerName(DPID player, DPNAME* name, DWORD flags) = 0;
    virtual HRESULT SetSessionDesc(DPSESSIONDESC2* desc, DWORD flags) = 0;
};

struct IDirectPlay3 : public IDirectPlay2 {
    virtual HRESULT AddGroupToGroup(DPID parent, DPID group) = 0;
    virtual HRESULT CreateGroupInGroup(DPID parent, DPID* group, DPNAME* name, void* data, DWORD size,
                                       DWORD flags) = 0;
    virtual HRESULT DeleteGroupFromGroup(DPID parent, DPID group) = 0;
    virtual HRESULT EnumConnections(const GUID* application, LPDPENUMCONNECTIONSCALLBACK callback, void* context,
                                    DWORD flags) = 0;
    virtual HRESULT EnumGroupsInGroup(DPID group, GUID* instance, LPDPENUMPLAYERSCALLBACK2 callback,
                                      void* context, DWORD flags) = 0;
    // Flags come first and the group second, the reverse of GetGroupData. Both are DWORDs, so
    // swapped arguments compile silently.
    virtual HRESULT GetGroupConnectionSettings(DWORD flags, DPID group, void* data, DWORD* size) = 0;
    // By DirectPlay's contract this picks the service provider and address, so it comes before any
    // EnumSessions or Open on the object.
    virtual HRESULT InitializeConnection(void* connection, DWORD flags) = 0;
    virtual HRESULT SecureOpen(const DPSESSIONDESC2* desc, DWORD flags, const DPSECURITYDESC* security,
                               const DPCREDENTIALS* credentials) = 0;
    virtual HRESULT SendChatMessage(DPID from, DPID to, DWORD flags, DPCHAT* chat) = 0;
    virtual HRESULT SetGroupConnectionSettings(DWORD flags, DPID group, DPLCONNECTION* connection) = 0;
    virtual HRESULT StartSession(DWORD flags, DPID group) = 0;
    virtual HRESULT GetGroupFlags(DPID group, DWORD* flags) = 0;
    virtual HRESULT GetGroupParent(DPID group, DPID* parent) = 0;
    virtual HRESULT GetPlayerAccount(DPID player, DWORD flags, void* data, DWORD* size) = 0;
    virtual HRESULT GetPlayerFlags(DPID player, DWORD* flags) = 0;
};

struct IDirectPlay4 : public IDirectPlay3 {
    virtual HRESULT GetGroupOwner(DPID group, DPID* owner) = 0;
    virtual HRESULT SetGroupOwner(DPID group, DPID owner) = 0;
    // The id written to messageId is what CancelMessage later takes; CancelPriority instead drops
    // queued messages by a range of the priorities given here.
    virtual HRESULT SendEx(DPID from, DPID to, DWORD flags, void* data, DWORD size, DWORD priority,
                           DWORD timeOut, void* context, DWORD* messageId) = 0;
    virtual HRESULT GetMessageQueue(DPID from, DPID to, DWORD flags, DWORD* messages, DWORD* bytes) = 0;
    virtual HRESULT CancelMessage(DWORD messageId, DWORD flags) = 0;
    virtual HRESULT CancelPriority(DWORD minPriority, DWORD maxPriority, DWORD flags) = 0;
};

// Shares only IUnknown with the session interfaces, so a lobby pointer cannot be cast to one of
// them; Connect and ConnectEx hand out the session object.
struct IDirectPlayLobby : public IUnknown {
    virtual HRESULT Connect(DWORD flags, IDirectPlay2** out, IUnknown* outer) = 0;
    virtual HRESULT CreateAddress(const GUID& serviceProvider, const GUID& dataType, const void* data, DWORD size,
                                  void* address, DWORD* addressSize) = 0;
    virtual HRESULT EnumAddress(LPDPENUMADDRESSCALLBACK callback, const void* address, DWORD size,
                                void* context) = 0;
    virtual HRESULT EnumAddressTypes(LPDPLENUMADDRESSTYPESCALLBACK callback, const GUID& serviceProvider,
                                     void* context, DWORD flags) = 0;
    virtual HRESULT EnumLocalApplications(LPDPLENUMLOCALAPPLICATIONSCALLBACK callback, void* context,
                                          DWORD flags) = 0;
    virtual HRESULT GetConnectionSettings(DWORD appId, void* data, DWORD* size) = 0;
    virtual HRESULT ReceiveLobbyMessage(DWORD flags, DWORD appId, DWORD* messageFlags, void* data,
                                        DWORD* size) = 0;
    virtual HRESULT RunApplication(DWORD flags, DWORD* appId, DPLCONNECTION* connection, HANDLE event) = 0;
    virtual HRESULT SendLobbyMessage(DWORD flags, DWORD appId, void* data, DWORD size) = 0;
    virtual HRESULT SetConnectionSettings(DWORD flags, DWORD appId, DPLCONNECTION* connection) = 0;
    virtual HRESULT SetLobbyMessageEvent(DWORD flags, DWORD appId, HANDLE event) = 0;
};

struct IDirectPlayLobby3 : public IDirectPlayLobby {
    virtual HRESULT CreateCompoundAddress(const DPCOMPOUNDADDRESSELEMENT* elements, DWORD count, void* address,
                                          DWORD* size) = 0;
    // The out pointer is untyped, so iid must name the very interface the caller's variable points
    // to.
    virtual HRESULT ConnectEx(DWORD flags, REFIID iid, void** out, IUnknown* outer) = 0;
    virtual HRESULT RegisterApplication(DWORD flags, DPAPPLICATIONDESC* app) = 0;
    virtual HRESULT UnregisterApplication(DWORD flags, const GUID& application) = 0;
    virtual HRESULT WaitForConnectionSettings(DWORD flags) = 0;
};

}  // namespace Windows
