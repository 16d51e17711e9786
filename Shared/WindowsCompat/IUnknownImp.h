// The reference-counting base of the layer's interface objects. An object
// derives from its published interface first and from IUnknownImp second;
// its AddRef and Release forward here. Release always answers 0.
#pragma once

#include "WindowsCompat/Unknwn.h"

namespace Hollin {

class IUnknownImp : public Windows::IUnknown {
 public:
  IUnknownImp() = default;
  ~IUnknownImp() override { mRefCount = static_cast<Windows::LONG>(0xDEADBEEF); }
  IUnknownImp(const IUnknownImp&) = delete;
  IUnknownImp& operator=(const IUnknownImp&) = delete;

  // Writes nothing to `object` and answers 0.
  Windows::HRESULT QueryInterface(Windows::REFIID, void**) override { return 0; }
  Windows::ULONG AddRef() override { return static_cast<Windows::ULONG>(++mRefCount); }
  // Destroys the object at the last reference.
  Windows::ULONG Release() override {
    if (--mRefCount > 0) return 0;
    mRefCount = 0;
    delete this;
    return 0;
  }

  Windows::LONG refCount() const { return mRefCount; }

 protected:
  Windows::LONG mRefCount = 1;
};

}  // namespace Hollin
