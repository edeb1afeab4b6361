/*
 * Sorts failures into those that get the host's own page and those that show nothing.
 */
#include "conveniences/navigation_failure.h"

namespace vimlo {

bool showsUnreachablePage(NavigationFailure failure) {
    switch (failure) {
    case NavigationFailure::ConnectionRefused:
    case NavigationFailure::ConnectionReset:
    case NavigationFailure::TimedOut:
    case NavigationFailure::NameNotResolved:
    case NavigationFailure::NetworkUnreachable:
    case NavigationFailure::ProxyFailed:
    case NavigationFailure::TlsFailed:
        return true;
    case NavigationFailure::Cancelled:
    case NavigationFailure::InterruptedByPolicy:
    case NavigationFailure::HandledByPlugin:
    case NavigationFailure::BecameDownload:
    case NavigationFailure::Other:
        return false;
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new enumerator is left out.
    return false;
}

} // namespace vimlo
