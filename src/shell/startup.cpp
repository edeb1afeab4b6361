#include "shell/startup.h"

#include <optional>

#include "access/bridge_key.h"
#include "platform/fail_fast.h"
#include "platform/thread_with_stack.h"
#include "shell/app_state.h"
#include "shell/page_scripts.h"

namespace vimlo {
namespace {

constexpr std::size_t startupStackBytes = 8 * 1024 * 1024;

[[noreturn]] void failRunning(const std::string& error) {
    failFast("error while running Zorvel Vimlo: " + error);
}

// Builds the start-up record; runs on the dedicated start-up thread.
void buildStartupRecord(Backend& backend, std::span<const ContentEntry> content,
                        std::optional<StartupRecord>& record) {
    Result<AppConfig> built = buildAppConfig();
    if (!built) {
        failFast(built.error());
    }
    AppConfig& config = *built;
    PackageInfo package{config.applicationName, config.version, config.packageName, config.authors,
                        config.description};
    record.emplace(StartupRecord{std::move(config), ContentStore(content),
                                 backend.makeDefaultWindowIcon(), compiledAccessList(),
                                 std::move(package)});
}

} // namespace

int runHost(Backend& backend, std::span<const ContentEntry> content,
            const ServiceMaker& makeServices, int argc, char** argv) {
    const Result<std::string> key = makeBridgeKey();
    if (!key) {
        failRunning(key.error());
    }
    std::string invokeScript = renderInvokeScript(backend.osName(), *key);

    std::optional<StartupRecord> record;
    const Result<void> ran = runOnThreadWithStack(startupStackBytes, "casement-startup", [&] {
        buildStartupRecord(backend, content, record);
    });
    if (!ran) {
        failFast("unable to create thread with 8MiB stack: " + ran.error());
    }

    if (const Result<void> applied = backend.applyRuntimeInstallMode(record->config); !applied) {
        failFast(applied.error());
    }
    // The loop outlives the application state: the task pool's workers, joined when the
    // state goes, may still post their answers to it.
    std::unique_ptr<EventLoop> loop = backend.createEventLoop();
    AppState app(*record, *key, std::move(invokeScript), backend.osName());
    app.loop = loop.get();
    app.desktop = &backend.desktop();
    app.imageDecoder = &backend.imageDecoder();
    for (auto& service : makeServices(app)) {
        app.services.add(std::move(service));
    }
    app.arguments.assign(argv, argv + argc);
    for (const auto& service : app.services.all()) {
        const auto settings = record->config.serviceSettings.find(std::string(service->name()));
        const Result<void> initialised = service->initialise(
            settings == record->config.serviceSettings.end() ? nlohmann::json() : settings->second);
        if (!initialised) {
            failRunning(initialised.error());
        }
    }

    return loop->run([&] {
        for (const WindowSettings& settings : record->config.windows) {
            if (!settings.create) {
                continue;
            }
            if (const Result<void> created = backend.createWindow(app, settings); !created) {
                failFast("Failed to setup app: " + created.error());
            }
        }
    });
}

} // namespace vimlo
