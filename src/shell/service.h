#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "access/call.h"
#include "base/result.h"

namespace vimlo {

// A call a service cannot carry out: bad arguments (the message names the argument) or a
// limit reached. The message is the error text the page's call rejects with.
struct CallError {
    std::string message;
};

// The error of a call whose argument `name` is bad.
CallError invalidArgument(std::string_view name, std::string_view problem);

// Answers one call; called exactly once, on the main thread.
using Responder = std::function<void(CallResult)>;

// A host service that pages reach through the bridge as "plugin:<name>|<command>".
class Service {
  public:
    virtual ~Service() = default;
    virtual std::string_view name() const = 0;
    // A script the web view injects into every page, or empty.
    virtual std::string pageScript() const { return {}; }
    // Takes the service's settings before any page runs; a failure ends the program.
    virtual Result<void> initialise(const nlohmann::json& settings);
    // Runs one command. Returns false, without answering, when there is no such command.
    virtual bool invoke(std::string_view command, const Call& call, Responder& respond) = 0;
    // The page of a web view is gone (replaced by another document, or closed): what the
    // service keeps for that page alone goes with it.
    virtual void pageGone(std::string_view webviewLabel);
};

// A service whose commands are a table from name to handler. A handler that finds bad
// arguments, or meets a limit, throws CallError; the table answers it with its message.
class CommandTableService : public Service {
  public:
    using Handler = std::function<void(const Call&, Responder&)>;
    using Answer = std::function<CallResult(const Call&)>;

    bool invoke(std::string_view command, const Call& call, Responder& respond) override;

    // The commands in the table, in name order.
    std::vector<std::string_view> commands() const;

  protected:
    // A command that answers later (it keeps `respond`).
    void add(std::string_view command, Handler handler);
    // A command that answers at once.
    void add(std::string_view command, Answer answer);

  private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

} // namespace vimlo
