/*
 * Checks that sink takes over a floating reference without adding one, and adds a reference of its
 * own when the object is not floating.
 */
#include <gtest/gtest.h>

#include "platform/posix/gobject_ptr.h"

namespace vimlo {
namespace {

TEST(GObjectPtrTest, SinkingOwnsAFloatingObjectOnceAndFreesIt) {
    auto* fresh = static_cast<GInitiallyUnowned*>(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr));
    ASSERT_TRUE(g_object_is_floating(fresh));
    gpointer watched = fresh;
    // GLib nulls `watched` when the object is disposed of, which shows the release without reading
    // freed memory.
    g_object_add_weak_pointer(G_OBJECT(fresh), &watched);
    {
        const auto owned = GObjectPtr<GInitiallyUnowned>::sink(fresh);
        EXPECT_FALSE(g_object_is_floating(owned.get()));
        EXPECT_EQ(G_OBJECT(owned.get())->ref_count, 1u);
    }
    EXPECT_EQ(watched, nullptr);
}

TEST(GObjectPtrTest, SinkingAnObjectThatIsNotFloatingAddsAReference) {
    auto* held = static_cast<GObject*>(g_object_new(G_TYPE_OBJECT, nullptr));
    {
        const auto shared = GObjectPtr<GObject>::sink(held);
        EXPECT_EQ(held->ref_count, 2u);
    }
    EXPECT_EQ(held->ref_count, 1u);
    g_object_unref(held);
}

} // namespace
} // namespace vimlo
