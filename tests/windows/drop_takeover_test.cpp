// The host's drop target taking over the engine's windows, under Wine with real OLE drag and
// drop registrations: all or none, and a failed takeover hands every window its own back.
#include <gtest/gtest.h>

#include <windows.h>

#include <ole2.h>

#include <functional>
#include <vector>

#include "webview/webview2/file_drop_target.h"

namespace vimlo {
namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// A drop target that only counts its references; `released` runs on each Release.
class CountedTarget final : public IDropTarget {
  public:
    std::function<void()> released;
    ULONG references = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
            *object = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        --references;
        if (released) {
            released();
        }
        return references;
    }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
};

#pragma GCC diagnostic pop

IUnknown* registered(HWND window) {
    return static_cast<IUnknown*>(GetPropW(window, L"OleDropTargetInterface"));
}

// A host window over three windows of the engine, each with the engine's own target.
class DropTakeover : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        root = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 200, 200, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(root, nullptr);
        for (std::size_t i = 0; i < engine.size(); ++i) {
            views.push_back(CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, root,
                                            nullptr, nullptr, nullptr));
            ASSERT_EQ(RegisterDragDrop(views.back(), &engine[i]), S_OK);
        }
    }
    void TearDown() override {
        for (HWND window : views) {
            if (IsWindow(window)) {
                RevokeDragDrop(window);
            }
        }
        RevokeDragDrop(root);
        DestroyWindow(root);
        OleUninitialize();
    }

    std::vector<CountedTarget> engine = std::vector<CountedTarget>(3);
    CountedTarget ours;
    HWND root = nullptr;
    std::vector<HWND> views;
};

TEST_F(DropTakeover, OursOnEveryWindowAndAgainOnlyOnNewOnes) {
    ASSERT_TRUE(takeOverDrops(root, &ours));
    EXPECT_EQ(registered(root), &ours);
    for (HWND view : views) {
        EXPECT_EQ(registered(view), &ours);
    }
    for (const CountedTarget& target : engine) {
        EXPECT_EQ(target.references, 1u) << "the system let the engine's target go";
    }

    // A window the engine made since: taken too, the others left as they are.
    CountedTarget later;
    const HWND added =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, root, nullptr, nullptr, nullptr);
    views.push_back(added);
    ASSERT_EQ(RegisterDragDrop(added, &later), S_OK);
    const ULONG before = ours.references;
    ASSERT_TRUE(takeOverDrops(root, &ours));
    EXPECT_EQ(registered(added), &ours);
    EXPECT_EQ(ours.references, before + 1) << "only the new window took another reference";
}

// The engine tears a window down while the host takes over (here as its second window loses
// its target): the takeover fails, and every window taken gets the engine's target back.
TEST_F(DropTakeover, AFailedStepHandsTheEnginesTargetsBack) {
    const HWND last = views[2];
    engine[1].released = [&] {
        engine[1].released = nullptr;
        DestroyWindow(last);
    };
    EXPECT_FALSE(takeOverDrops(root, &ours));
    EXPECT_EQ(registered(root), nullptr);
    EXPECT_EQ(registered(views[0]), &engine[0]);
    EXPECT_EQ(registered(views[1]), &engine[1]);
    EXPECT_EQ(ours.references, 1u) << "no window keeps the host's target";
}

} // namespace
} // namespace vimlo
