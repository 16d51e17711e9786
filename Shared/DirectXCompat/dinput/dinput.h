// The DirectInput 8 interfaces, records and ids the layer offers, with their
// published slot orders and layouts.
#pragma once

#include "WindowsCompat/Unknwn.h"

namespace Windows {

// Declares the calling surface of a DirectInput 8 layer: plain records, ids and abstract
// interfaces. DirectInput8Create is the way in; the IDirectInput8A it hands out lists devices
// through a callback and makes each IDirectInputDevice8A through CreateDevice. Callers reach the
// methods by their place in the virtual table and the records by byte offset, so declaration order
// and field widths are both part of the contract.
typedef void* HINSTANCE_DI;

extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
extern const GUID GUID_Joystick;
extern const GUID IID_IDirectInput8A;

constexpr DWORD DIDC_POLLEDDATAFORMAT = 0x00000008;

// The size is 4 + 16 + 16 + 4 + 260 + 260 + 16 + 2 + 2 = 580 bytes with no padding. Both names are
// stored in the record itself, so it holds no pointer whose width could change on a 64-bit build.
struct DIDEVICEINSTANCEA {
  DWORD dwSize;
  GUID guidInstance;
  GUID guidProduct;
  DWORD dwDevType;
  char tszInstanceName[260];
  char tszProductName[260];
  GUID guidFFDriver;
  WORD wUsagePage;
  WORD wUsage;
};
static_assert(sizeof(DIDEVICEINSTANCEA) == 580);

// Eleven DWORDs make 44 bytes, which holds as long as DWORD is 32 bits wide.
struct DIDEVCAPS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwDevType;
  DWORD dwAxes;
  DWORD dwButtons;
  DWORD dwPOVs;
  DWORD dwFFSamplePeriod;
  DWORD dwFFMinTimeResolution;
  DWORD dwFirmwareRevision;
  DWORD dwHardwareRevision;
  DWORD dwFFDriverVersion;
};
static_assert(sizeof(DIDEVCAPS) == 44);

// The 32-bit record: the application word is 32 bits wide.
struct DIDEVICEOBJECTDATA {
  DWORD dwOfs;
  DWORD dwData;
  DWORD dwTimeStamp;
  DWORD dwSequence;
  // A pointer-sized word here would widen the record to 24 bytes on a 64-bit build, and an array
  // of records would be walked at the wrong step.
  DWORD uAppData;
};
static_assert(sizeof(DIDEVICEOBJECTDATA) == 20);

typedef BOOL (*LPDIENUMDEVICESCALLBACKA)(const DIDEVICEINSTANCEA* instance, void* context);

// The slots run on from those of IUnknown in the order written. A method inserted, dropped or
// moved shifts the ones after it, and a caller built against the old order would then reach the
// wrong method. A method that an implementation has no use for still needs its line.
struct IDirectInputDevice8A : IUnknown {
  virtual HRESULT GetCapabilities(DIDEVCAPS* caps) = 0;
  virtual HRESULT EnumObjects(void* callback, void* context, DWORD flags) = 0;
  virtual HRESULT GetProperty(REFIID property, void* header) = 0;
  virtual HRESULT SetProperty(REFIID property, const void* header) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
  // The size argument is that of one record, 20 bytes here, while inOut carries a count of records
  // in both directions.
  virtual HRESULT GetDeviceData(DWORD size, DIDEVICEOBJECTDATA* data, DWORD* inOut, DWORD flags) = 0;
  virtual HRESULT SetDataFormat(const void* format) = 0;
  virtual HRESULT SetEventNotification(void* event) = 0;
  virtual HRESULT SetCooperativeLevel(void* window, DWORD flags) = 0;
  virtual HRESULT GetObjectInfo(void* instance, DWORD object, DWORD how) = 0;
  virtual HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* instance) = 0;
  virtual HRESULT RunControlPanel(void* owner, DWORD flags) = 0;
  virtual HRESULT Initialize(HINSTANCE_DI instance, DWORD version, REFIID guid) = 0;
  virtual HRESULT CreateEffect(REFIID guid, const void* effect, void** out, void* outer) = 0;
  virtual HRESULT EnumEffects(void* callback, void* context, DWORD type) = 0;
  virtual HRESULT GetEffectInfo(void* info, REFIID guid) = 0;
  virtual HRESULT GetForceFeedbackState(DWORD* out) = 0;
  virtual HRESULT SendForceFeedbackCommand(DWORD flags) = 0;
  virtual HRESULT EnumCreatedEffectObjects(void* callback, void* context, DWORD flags) = 0;
  virtual HRESULT Escape(void* escape) = 0;
  virtual HRESULT Poll() = 0;
  virtual HRESULT SendDeviceData(DWORD size, const DIDEVICEOBJECTDATA* data, DWORD* inOut, DWORD flags) = 0;
  virtual HRESULT EnumEffectsInFile(const char* file, void* callback, void* context, DWORD flags) = 0;
  virtual HRESULT WriteEffectToFile(const char* file, DWORD count, void* effects, DWORD flags) = 0;
  virtual HRESULT BuildActionMap(void* format, const char* user, DWORD flags) = 0;
  virtual HRESULT SetActionMap(void* format, const char* user, DWORD flags) = 0;
  virtual HRESULT GetImageInfo(void* header) = 0;
};

// RunControlPanel and Initialize exist on the device interface too, but in other slots, and
// Initialize takes no guid here, so one interface cannot stand in for the other.
struct IDirectInput8A : IUnknown {
  virtual HRESULT CreateDevice(REFIID guid, IDirectInputDevice8A** out, IUnknown* outer) = 0;
  virtual HRESULT EnumDevices(DWORD type, LPDIENUMDEVICESCALLBACKA callback, void* context, DWORD flags) = 0;
  virtual HRESULT GetDeviceStatus(REFIID guid) = 0;
  virtual HRESULT RunControlPanel(void* owner, DWORD flags) = 0;
  virtual HRESULT Initialize(HINSTANCE_DI instance, DWORD version) = 0;
  virtual HRESULT FindDevice(REFIID guid, const char* name, GUID* out) = 0;
  virtual HRESULT EnumDevicesBySemantics(const char* user, void* format, void* callback, void* context,
                                         DWORD flags) = 0;
  virtual HRESULT ConfigureDevices(void* callback, void* params, DWORD flags, void* data) = 0;
};

HRESULT DirectInput8Create(HINSTANCE_DI instance, DWORD version, REFIID iid, void** out, IUnknown* outer);

}  // namespace Windows
