/*
 * Subscribes to the network list manager's connectivity events and turns them into one callback
 * per return from no connection. The start takes the present state first, then finds the
 * connection point, then registers a sink that remembers the last state and compares each report
 * with it. The watch holds the connection point and the cookie that its destructor needs to end
 * the subscription.
 */
#include "webview/webview2/network_watch.h"

#include <netlistmgr.h>

#include "platform/win32/com_object.h"
#include "webview/webview2/webview2_environment.h"

namespace vimlo {
namespace {

// The two NOTRAFFIC flags are left out, so an interface that is up but sees no traffic does not
// count as connected.
constexpr NLM_CONNECTIVITY connected = static_cast<NLM_CONNECTIVITY>(
    NLM_CONNECTIVITY_IPV4_SUBNET | NLM_CONNECTIVITY_IPV4_LOCALNETWORK |
    NLM_CONNECTIVITY_IPV4_INTERNET | NLM_CONNECTIVITY_IPV6_SUBNET |
    NLM_CONNECTIVITY_IPV6_LOCALNETWORK | NLM_CONNECTIVITY_IPV6_INTERNET);

bool isConnected(NLM_CONNECTIVITY connectivity) {
    return (connectivity & connected) != 0;
}

// COM interfaces have no virtual destructor; see webview2_abi.h.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The events' receiver: calls back when the connectivity comes back from none.
class ConnectivitySink final : public ComObject<ConnectivitySink, INetworkListManagerEvents> {
  public:
    ConnectivitySink(bool connectedNow, std::function<void()> networkBack)
        : ComObject(IID_INetworkListManagerEvents), connected_(connectedNow),
          networkBack_(std::move(networkBack)) {}

    HRESULT STDMETHODCALLTYPE ConnectivityChanged(NLM_CONNECTIVITY connectivity) noexcept override {
        // The old state is kept aside because only the change from none to some calls back: none,
        // subnet, internet gives one call, at subnet.
        const bool was = connected_;
        connected_ = isConnected(connectivity);
        if (connected_ && !was) {
            networkBack_();
        }
        return S_OK;
    }

  private:
    bool connected_;
    std::function<void()> networkBack_;
};

#pragma GCC diagnostic pop

Failure networkError(const char* what, HRESULT result) {
    return Failure{std::string(what) + ": " + hresultText(result)};
}

} // namespace

Result<std::unique_ptr<NetworkWatch>> NetworkWatch::start(std::function<void()> networkBack) {
    ComPtr<INetworkListManager> manager;
    if (const HRESULT made =
            CoCreateInstance(CLSID_NetworkListManager, nullptr, CLSCTX_ALL, IID_INetworkListManager,
                             reinterpret_cast<void**>(manager.put()));
        FAILED(made)) {
        return networkError("the network list manager could not be reached", made);
    }
    NLM_CONNECTIVITY now = NLM_CONNECTIVITY_DISCONNECTED;
    if (FAILED(manager->GetConnectivity(&now))) {
        // An unknown state counts as disconnected, so the first report of any connection then
        // calls back, even if the network was there all along.
        now = NLM_CONNECTIVITY_DISCONNECTED;
    }
    ComPtr<IConnectionPointContainer> container;
    if (const HRESULT found = manager->QueryInterface(IID_IConnectionPointContainer,
                                                      reinterpret_cast<void**>(container.put()));
        FAILED(found)) {
        return networkError("the network list manager sends no events", found);
    }
    std::unique_ptr<NetworkWatch> watch(new NetworkWatch());
    if (const HRESULT found =
            container->FindConnectionPoint(IID_INetworkListManagerEvents, watch->point_.put());
        FAILED(found)) {
        return networkError("the network list manager sends no connectivity events", found);
    }
    watch->sink_ =
        ComPtr<IUnknown>::adopt(new ConnectivitySink(isConnected(now), std::move(networkBack)));
    if (const HRESULT advised = watch->point_->Advise(watch->sink_.get(), &watch->cookie_);
        FAILED(advised)) {
        // Without a registration there is no cookie to give back; emptying the pointer keeps the
        // destructor from calling Unadvise.
        watch->point_ = {};
        return networkError("the connectivity events could not be asked for", advised);
    }
    return watch;
}

NetworkWatch::~NetworkWatch() {
    // The pointer is empty when the start failed before the registration was made.
    if (point_) {
        point_->Unadvise(cookie_);
    }
}

} // namespace vimlo
