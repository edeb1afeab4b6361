#pragma once

#include <chrono>
#include <string>

namespace vimlo {

// When the host's unreachable page is asked to probe the service again: a while after it is
// shown, then on the growing delays of reconnectDelay; at once, with the delays starting
// again, when the system reports the network back; never once another page is shown. The
// same address failing again keeps its delays; another address starts them anew.
class UnreachableRetries {
  public:
    // The host sends its page for `failedAddress`.
    void pageSent(const std::string& failedAddress);
    // The host's page is the page shown: how long until the first retry.
    std::chrono::milliseconds pageShown();
    // Another page is shown: the failed address came back, or the user went elsewhere.
    void otherPageShown();
    // A planned retry is due: true when the page is to be asked now; then nextDelay() is
    // how long until the one after.
    bool retryDue();
    std::chrono::milliseconds nextDelay() const;
    // The system reports the network back: true when the page is to be asked at once.
    bool networkBack();
    bool pageShowing() const { return showing_; }
    const std::string& failedAddress() const { return failedAddress_; }

  private:
    std::string failedAddress_;
    // Retries since the failure, or since the network came back.
    unsigned attempt_ = 0;
    bool showing_ = false;
};

} // namespace vimlo
