/*
 * Answers pages' questions about the open web views: which there are, and where and how large one
 * is. The constructor registers each command as a lambda, and those about a single web view find
 * it through webviewFor() on every call, so no pointer is kept between calls.
 */
#include "services/service_factories.h"

#include "services/service_args.h"

namespace vimlo {
namespace {

class WebviewService final : public CommandTableService {
  public:
    explicit WebviewService(const WindowTable& windows) : windows_(windows) {
        add("get_all_webviews", [this](const Call&) {
            nlohmann::json list = nlohmann::json::array();
            for (const auto& open : windows_.all()) {
                // The table can still hold a window whose web view is no longer alive; listing it
                // would give the page a label that webviewFor() refuses.
                if (open->webview().isAlive()) {
                    list.push_back({{"label", open->webview().label()},
                                    {"windowLabel", open->webview().windowLabel()}});
                }
            }
            return CallResult::success(list);
        });
        add("webview_position", [this](const Call& call) {
            const PhysicalPosition p = webviewFor(call).position();
            return CallResult::success({{"x", p.x}, {"y", p.y}});
        });
        add("webview_size", [this](const Call& call) {
            const PhysicalSize s = webviewFor(call).size();
            return CallResult::success({{"width", s.width}, {"height", s.height}});
        });
        // Developer tools stay off in this build, so there is nothing to toggle.
        add("internal_toggle_devtools", [](const Call&) { return CallResult::success(nullptr); });
    }

    std::string_view name() const override { return "webview"; }

  private:
    Webview& webviewFor(const Call& call) {
        // Without a label, or with a null one, the call is about the web view it came from; a
        // label that is not a string throws.
        const std::string label = optionalText(call, "label").value_or(call.webviewLabel);
        if (Webview* webview = windows_.findWebview(label); webview && webview->isAlive()) {
            return *webview;
        }
        throw invalidArgument("label", "no web view labelled \"" + label + "\"");
    }

    const WindowTable& windows_;
};

} // namespace

std::unique_ptr<Service> makeWebviewService(const WindowTable& windows) {
    return std::make_unique<WebviewService>(windows);
}

} // namespace vimlo
