#include "shell/startup.h"

#include <optional>

#include "access/bridge_key.h"
#include "platform/fail_fast.h"
#include "platform/thread_with_stack.h"

namespace vimlo {
namespace {

constexpr std::size_t startupStackBytes = 8 * 1024 * 1024;

[[noreturn]] void failRunning(const std::string& error) {
    failFast("error while running Zorvel Vimlo: " + error);
}

// Builds the start-up record; runs on the dedicated start-up thread.
void buildStartupRecord(System& system, std::span<const ContentEntry> content,
                        std::optional<StartupRecord>& record) {
    Result<AppConfig> built = buildAppConfig();
    if (!built) {
        failFast(built.error());
    }
    AppConfig& config = *built;
    PackageInfo package{config.applicationName, config.version, config.packageName, config.authors,
                        config.description};
    record.emplace(StartupRecord{std::move(config), ContentStore(content),
                                 system.makeDefaultWindowIcon(), compiledAccessList(),
                                 std::move(package)});
}

} // namespace

int runHost(System& system, std::span<const ContentEntry> content,
            const ServiceMaker& makeServices) {
    Result<std::string> key = makeBridgeKey();
    if (!key) {
        failRunning(key.error());
    }

    std::optional<StartupRecord> record;
    const Result<void> ran = runOnThreadWithStack(startupStackBytes, "casement-startup", [&] {
        buildStartupRecord(system, content, record);
    });
    if (!ran) {
        failFast("unable to create thread with 8MiB stack: " + ran.error());
    }

    if (const Result<void> applied = system.applyRuntimeInstallMode(record->config); !applied) {
        failFast(applied.error());
    }
    // The session, with its loop, outlives the host: the task pool's workers, joined when
    // the host goes, may still post their answers to the loop.
    const std::unique_ptr<DesktopSession> session = system.openDesktopSession(record->config);
    switch (session->handOverToRunningCopy()) {
    case RunningCopy::HandedOver:
        return 0;
    case RunningCopy::NotResponding:
        // Never a second engine on the profile of a copy that may wake up again.
        return 1;
    case RunningCopy::None:
        break;
    }
    Host host(*record, std::move(*key), system.osName(), session->loop(), session->desktop(),
              session->imageDecoder(), makeServices);
    if (const Result<void> initialised = host.initialiseServices(); !initialised) {
        failRunning(initialised.error());
    }

    return session->loop().run([&] {
        for (const WindowSettings& settings : record->config.windows) {
            if (!settings.create) {
                continue;
            }
            if (const Result<void> created = session->createWindow(host, settings); !created) {
                failFast("Failed to setup app: " + created.error());
            }
        }
    });
}

} // namespace vimlo
