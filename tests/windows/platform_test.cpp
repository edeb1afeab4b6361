// The Windows side of the platform helpers that the portable code calls.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/thread_with_stack.h"
#include "platform/user_folders.h"
#include "platform/win32/system_error.h"
#include "platform/win32/system_function.h"
#include "platform/win32/wide_text.h"

namespace vimlo {
namespace {

// Uses about `depth` x 64 KiB of stack; the default 1 MiB stack would overflow at 16.
int useStack(int depth) {
    // volatile keeps the compiler from dropping the block, and with it the stack use being tested.
    volatile char block[64 * 1024];
    block[0] = static_cast<char>(depth);
    block[sizeof(block) - 1] = 1;
    // The innermost call returns 0 and each level above adds 1, so the result equals depth.
    // Reading the block after the recursive call keeps each frame alive until the deeper ones
    // return.
    return depth == 0 ? block[0] : useStack(depth - 1) + block[sizeof(block) - 1];
}

TEST(ThreadWithStack, RunsTheWorkOnANamedThreadWithTheStackAskedForAndWaits) {
    const DWORD caller = GetCurrentThreadId();
    // Starts as the caller's id, so the test also fails when the work never runs.
    DWORD worker = caller;
    int used = 0;
    std::wstring name;
    const Result<void> ran = runOnThreadWithStack(8 * 1024 * 1024, "casement-startup", [&] {
        worker = GetCurrentThreadId();
        used = useStack(96); // 6 MiB
        using GetDescriptionFunction = HRESULT WINAPI(HANDLE, PWSTR*);
        // Looked up at run time; without the function the name stays empty and the comparison
        // below fails.
        auto* getDescription =
            systemFunction<GetDescriptionFunction>(L"kernel32.dll", "GetThreadDescription");
        wchar_t* description = nullptr;
        if (getDescription != nullptr &&
            SUCCEEDED(getDescription(GetCurrentThread(), &description))) {
            name = description;
            // The system allocates the description and the caller must free it, so it is copied
            // into name first.
            LocalFree(description);
        }
    });
    EXPECT_TRUE(ran) << ran.error();
    EXPECT_NE(worker, caller);
    EXPECT_EQ(used, 96);
    EXPECT_EQ(name, L"casement-startup");
}

TEST(ThreadWithStack, ReportsTheSystemsErrorWhenNoThreadCanBeMade) {
    bool ran = false;
    // No address space holds a stack this large.
    const Result<void> made =
        runOnThreadWithStack(std::size_t{1} << 62, "casement-startup", [&] { ran = true; });
    EXPECT_FALSE(ran);
    ASSERT_FALSE(made);
    EXPECT_NE(made.error(), "");
}

TEST(SystemErrorMessage, GivesTheSystemsTextAndTheCode) {
    const std::string message = systemErrorMessage(ERROR_ACCESS_DENIED);
    EXPECT_TRUE(message.ends_with(". (error 5)")) << message;
    EXPECT_GT(message.size(), std::string(". (error 5)").size()) << message;
    // A code without system text gives the code alone, in unsigned decimal and without the leading
    // ". ".
    EXPECT_EQ(systemErrorMessage(0xFFFFFFF0u), "(error 4294967280)");
}

TEST(UserFolders, AreAbsoluteWindowsPathsWithoutTrailingSeparator) {
    std::wstring exe(MAX_PATH, L'\0');
    // The returned length leaves out the terminating zero, so this trims the buffer to the path
    // itself.
    exe.resize(GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size())));
    // Resources are expected beside the program: C:\a\b.exe gives C:\a.
    EXPECT_EQ(userFolder(UserFolder::Resources), narrow(exe.substr(0, exe.find_last_of(L'\\'))));
    for (const UserFolder folder : {UserFolder::Home, UserFolder::LocalData, UserFolder::Data,
                                    UserFolder::Temp, UserFolder::Documents}) {
        const std::optional<std::string> path = userFolder(folder);
        ASSERT_TRUE(path) << static_cast<int>(folder);
        // The second and third characters must be a colon and a backslash, as in C:\Users.
        EXPECT_EQ(path->substr(1, 2), ":\\") << *path;
        EXPECT_NE(path->back(), '\\') << *path;
    }
    // These two kinds have no folder on Windows, and the result is empty.
    EXPECT_FALSE(userFolder(UserFolder::Runtime));
    EXPECT_FALSE(userFolder(UserFolder::Executables));
}

} // namespace
} // namespace vimlo
