#pragma once

namespace vimlo {

// Why a top-level load ended without a page, as a backend reports it from its engine's error.
enum class NavigationFailure {
    ConnectionRefused,
    ConnectionReset,
    TimedOut,
    NameNotResolved,
    NetworkUnreachable,
    ProxyFailed,
    TlsFailed,
    Cancelled,           // another load, a stop, or the page itself ended it
    InterruptedByPolicy, // the host or the engine declined to show it
    HandledByPlugin,
    BecameDownload,
    Other,
};

// Whether the load got no HTTP answer at all because the service or the network was not
// there: only then does the host show its own page and keep trying. Any HTTP answer is the
// service's to show, and a load ended on purpose shows nothing.
bool showsUnreachablePage(NavigationFailure failure);

} // namespace vimlo
