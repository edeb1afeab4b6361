#pragma once

#include <windows.h>

#include <ocidl.h>

#include <functional>
#include <memory>

#include "base/result.h"
#include "platform/win32/com_ptr.h"

namespace vimlo {

// Tells when Windows reports the network back: the network list manager's connectivity
// goes from none to some (the internet or a local network). Made and used on the main
// thread, whose COM apartment delivers the reports.
class NetworkWatch {
  public:
    static Result<std::unique_ptr<NetworkWatch>> start(std::function<void()> networkBack);
    ~NetworkWatch();
    NetworkWatch(const NetworkWatch&) = delete;
    NetworkWatch& operator=(const NetworkWatch&) = delete;

  private:
    NetworkWatch() = default;

    ComPtr<IConnectionPoint> point_;
    ComPtr<IUnknown> sink_;
    DWORD cookie_ = 0;
};

} // namespace vimlo
