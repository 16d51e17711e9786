/*
 * Supplies the DirectInput 8 entry point and the keyboard behind it: DirectInput8Create makes the
 * root object, whose CreateDevice makes the keyboard, whose GetDeviceState copies out its key
 * table. The newest keyboard is also reachable through gKeyboard.
 */
#include "DirectXCompat/dinput/DirectInputImp.h"

#include <cstring>

namespace Windows {

const GUID GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_Joystick = {0x6F1D2B70, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID IID_IDirectInput8A = {0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};

HRESULT DirectInput8Create(HINSTANCE_DI, DWORD, REFIID, void** out, IUnknown*) {
  auto* object = new Hollin::IDirectInputImp;
  if (out) {
    *out = static_cast<IDirectInput8A*>(object);
  } else {
    delete object;
  }
  return 0;
}

}  // namespace Windows

using namespace Windows;

namespace Hollin {

IDirectInputKeyboardDeviceImp* IDirectInputKeyboardDeviceImp::gKeyboard = nullptr;

// No references are counted, so the first Release destroys the object however often AddRef was
// called.
ULONG IDirectInputImp::Release() {
  delete this;
  return 0;
}

HRESULT IDirectInputImp::CreateDevice(REFIID guid, IDirectInputDevice8A** out, IUnknown*) {
  // Mouse and joystick requests are refused here, leaving out unwritten.
  if (!(guid == GUID_SysKeyboard)) return -2020;
  auto* device = new IDirectInputKeyboardDeviceImp;
  if (out) *out = device;
  return 0;
}

HRESULT IDirectInputImp::EnumDevices(DWORD, LPDIENUMDEVICESCALLBACKA callback, void* context, DWORD) {
  if (callback == nullptr) return 0;
  DIDEVICEINSTANCEA instance;
  std::memset(&instance, 0, sizeof(instance));
  instance.guidInstance = GUID_Joystick;
  // Called once, with only the joystick GUID filled in; its return value is ignored because there
  // is no second device to go on to.
  callback(&instance, context);
  return 0;
}

HRESULT IDirectInputDeviceImp::GetCapabilities(DIDEVCAPS* caps) {
  if (caps == nullptr) return 0;
  std::memset(caps, 0, sizeof(*caps));
  caps->dwFlags = DIDC_POLLEDDATAFORMAT;
  return 0;
}

IDirectInputKeyboardDeviceImp::IDirectInputKeyboardDeviceImp() { gKeyboard = this; }

IDirectInputKeyboardDeviceImp::~IDirectInputKeyboardDeviceImp() {
  // A newer keyboard may have taken the pointer, which must then stay.
  if (gKeyboard == this) gKeyboard = nullptr;
}

HRESULT IDirectInputKeyboardDeviceImp::GetDeviceState(DWORD, void* data) {
  // The caller's buffer holds the 256 key bytes of the keyboard layout.
  if (data) std::memcpy(data, mKeys, sizeof(mKeys));
  return 0;
}

void debugWriteKeyInput(const char*, const DIDEVICEOBJECTDATA*) {}

}  // namespace Hollin
