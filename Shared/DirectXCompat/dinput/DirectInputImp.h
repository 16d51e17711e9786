// DirectInput 8 with one device, the system keyboard, whose state is a table
// of 256 key bytes. The game takes its keys from window messages; nothing
// writes the table, so every key reads as up.
#pragma once

#include <deque>
#include <mutex>

#include "DirectXCompat/dinput/dinput.h"

namespace Hollin {

// The calls answered inline return 0, which DirectInput defines as success, so a caller carries on
// as if they had worked; they do nothing and write no output. The real work is in Release,
// CreateDevice and EnumDevices.
class IDirectInputImp : public Windows::IDirectInput8A {
 public:
  Windows::HRESULT QueryInterface(Windows::REFIID, void**) override { return 0; }
  // Keeps no count and pairs with a Release that deletes outright, so a second holder cannot keep
  // the object alive.
  Windows::ULONG AddRef() override { return 0; }
  Windows::ULONG Release() override;
  Windows::HRESULT CreateDevice(Windows::REFIID guid, Windows::IDirectInputDevice8A** out,
                                Windows::IUnknown* outer) override;
  Windows::HRESULT EnumDevices(Windows::DWORD type, Windows::LPDIENUMDEVICESCALLBACKA callback, void* context,
                               Windows::DWORD flags) override;
  Windows::HRESULT GetDeviceStatus(Windows::REFIID) override { return 0; }
  Windows::HRESULT RunControlPanel(void*, Windows::DWORD) override { return 0; }
  Windows::HRESULT Initialize(Windows::HINSTANCE_DI, Windows::DWORD) override { return 0; }
  Windows::HRESULT FindDevice(Windows::REFIID, const char*, Windows::GUID*) override { return 0; }
  Windows::HRESULT EnumDevicesBySemantics(const char*, void*, void*, void*, Windows::DWORD) override { return 0; }
  Windows::HRESULT ConfigureDevices(void*, void*, Windows::DWORD, void*) override { return 0; }
};

// Gives the device calls a do-nothing answer, so that a concrete device overrides only what it
// supports. GetCapabilities is the one call here that fills in a result.
class IDirectInputDeviceImp : public Windows::IDirectInputDevice8A {
 public:
  Windows::HRESULT QueryInterface(Windows::REFIID, void**) override { return 0; }
  Windows::ULONG AddRef() override { return 0; }
  // Unlike the root object's Release, this destroys nothing, so a device outlives its release and
  // gKeyboard keeps pointing at a live object.
  Windows::ULONG Release() override { return 0; }
  Windows::HRESULT GetCapabilities(Windows::DIDEVCAPS* caps) override;
  Windows::HRESULT EnumObjects(void*, void*, Windows::DWORD) override { return 0; }
  Windows::HRESULT GetProperty(Windows::REFIID, void*) override { return 0; }
  Windows::HRESULT SetProperty(Windows::REFIID, const void*) override { return 0; }
  // No acquired state is kept, so GetDeviceState gives the same answer whether or not the device
  // was acquired.
  Windows::HRESULT Acquire() override { return 0; }
  Windows::HRESULT Unacquire() override { return 0; }
  // Leaves the buffer untouched; the keyboard class replaces this with a copy of its table.
  Windows::HRESULT GetDeviceState(Windows::DWORD, void*) override { return 0; }
  Windows::HRESULT GetDeviceData(Windows::DWORD, Windows::DIDEVICEOBJECTDATA*, Windows::DWORD*,
                                 Windows::DWORD) override {
    return 0;
  }
  // The format is not remembered, so the keyboard's 256-byte layout holds whatever the caller asks
  // for.
  Windows::HRESULT SetDataFormat(const void*) override { return 0; }
  Windows::HRESULT SetEventNotification(void*) override { return 0; }
  Windows::HRESULT SetCooperativeLevel(void*, Windows::DWORD) override { return 0; }
  Windows::HRESULT GetObjectInfo(void*, Windows::DWORD, Windows::DWORD) override { return 0; }
  Windows::HRESULT GetDeviceInfo(Windows::DIDEVICEINSTANCEA*) override { return 0; }
  Windows::HRESULT RunControlPanel(void*, Windows::DWORD) override { return 0; }
  Windows::HRESULT Initialize(Windows::HINSTANCE_DI, Windows::DWORD, Windows::REFIID) override { return 0; }
  Windows::HRESULT CreateEffect(Windows::REFIID, const void*, void**, void*) override { return 0; }
  Windows::HRESULT EnumEffects(void*, void*, Windows::DWORD) override { return 0; }
  Windows::HRESULT GetEffectInfo(void*, Windows::REFIID) override { return 0; }
  Windows::HRESULT GetForceFeedbackState(Windows::DWORD*) override { return 0; }
  Windows::HRESULT SendForceFeedbackCommand(Windows::DWORD) override { return 0; }
  Windows::HRESULT EnumCreatedEffectObjects(void*, void*, Windows::DWORD) override { return 0; }
  Windows::HRESULT Escape(void*) override { return 0; }
  // Nothing needs fetching before a read, though GetCapabilities reports a polled data format.
  Windows::HRESULT Poll() override { return 0; }
  Windows::HRESULT SendDeviceData(Windows::DWORD, const Windows::DIDEVICEOBJECTDATA*, Windows::DWORD*,
                                  Windows::DWORD) override {
    return 0;
  }
  Windows::HRESULT EnumEffectsInFile(const char*, void*, void*, Windows::DWORD) override { return 0; }
  Windows::HRESULT WriteEffectToFile(const char*, Windows::DWORD, void*, Windows::DWORD) override { return 0; }
  Windows::HRESULT BuildActionMap(void*, const char*, Windows::DWORD) override { return 0; }
  Windows::HRESULT SetActionMap(void*, const char*, Windows::DWORD) override { return 0; }
  Windows::HRESULT GetImageInfo(void*) override { return 0; }
};

// Constructing one makes it the current gKeyboard, displacing an earlier one without deleting it.
class IDirectInputKeyboardDeviceImp : public IDirectInputDeviceImp {
 public:
  IDirectInputKeyboardDeviceImp();
  ~IDirectInputKeyboardDeviceImp() override;
  Windows::HRESULT GetDeviceState(Windows::DWORD size, void* data) override;
  Windows::HRESULT GetDeviceData(Windows::DWORD, Windows::DIDEVICEOBJECTDATA*, Windows::DWORD*,
                                 Windows::DWORD) override {
    return 0;
  }
  // Keyboard devices are released by nobody in the game; the last one made.
  static IDirectInputKeyboardDeviceImp* gKeyboard;

 private:
  std::deque<Windows::DIDEVICEOBJECTDATA> mEvents;
  std::mutex mEventsLock;
  // Zero-filled at construction; DirectInput marks a pressed key by the high bit of its byte.
  // GetDeviceState copies by the size of this array, so changing its length changes how much is
  // written to the caller.
  unsigned char mKeys[256] = {};
};

// The body is empty, so neither argument is read and null is accepted for both.
void debugWriteKeyInput(const char* label, const Windows::DIDEVICEOBJECTDATA* event);

}  // namespace Hollin
