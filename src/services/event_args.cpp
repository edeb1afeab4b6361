/*
 * Reads the event name and the event target from a call's JSON arguments and throws an argument
 * error for a value of the wrong form, so callers can use the results without checking them again.
 */
#include "services/event_args.h"

#include "services/service_args.h"

namespace vimlo {

std::string eventNameArg(const nlohmann::json& args, std::string_view name) {
    std::string event = requiredText(args, name);
    if (!isValidEventName(event)) {
        throw invalidArgument(name, "event names may hold only letters, digits, '-', '/', ':' "
                                    "and '_'");
    }
    return event;
}

EventTarget eventTargetArg(const nlohmann::json& args, std::string_view name) {
    const nlohmann::json* value = findArg(args, name);
    if (!value) {
        return {};
    }
    if (value->is_string()) {
        // A bare "main" becomes the target {AnyLabel, "main"}.
        return {EventTarget::Kind::AnyLabel, value->get<std::string>()};
    }
    if (!value->is_object()) {
        throw invalidArgument(name, "expected {kind, label} or a label");
    }
    const std::string kind = requiredText(*value, "kind");
    // Any returns before the label is read, so a label sent along with it is ignored.
    if (kind == "Any") {
        return {};
    }
    EventTarget target;
    if (kind == "AnyLabel") {
        target.kind = EventTarget::Kind::AnyLabel;
    } else if (kind == "Window") {
        target.kind = EventTarget::Kind::Window;
    } else if (kind == "Webview") {
        target.kind = EventTarget::Kind::Webview;
    } else {
        throw invalidArgument(name, "kind must be Any, AnyLabel, Window or Webview");
    }
    // The kind has been accepted by now, so an unknown kind is reported ahead of a missing label.
    const auto label = optionalText(*value, "label");
    if (!label) {
        throw invalidArgument(name, "a " + kind + " target needs a label");
    }
    target.label = *label;
    return target;
}

} // namespace vimlo
