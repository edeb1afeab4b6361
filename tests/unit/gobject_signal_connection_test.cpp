/*
 * Exercises SignalConnection against real GLib signals emitted by a small type registered here.
 * Source owns one object of that type and emits its two signals, so a test connects a handler,
 * emits through Source and then looks at what the handler captured. Where a handler's lifetime
 * matters, the lambda holds a copy of a shared_ptr, and the use count tells whether the handler
 * still exists. Source is declared before the connections, so they end while the object is alive
 * unless a test drops it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/signal_connection.h"

namespace vimlo {
namespace {

// A GObject with two signals of different shapes, so that handlers are checked against each.
void defineSignals(gpointer type_class, gpointer) {
    // Runs as the class initializer when the class is first created, so both signals exist before
    // the first object does.
    const GType type = G_TYPE_FROM_CLASS(type_class);
    // The class offset 0 means there is no default handler in the class. Without an accumulator,
    // the last handler's return value becomes the result of the emission.
    g_signal_new("measured", type, G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr, G_TYPE_BOOLEAN,
                 2, G_TYPE_INT, G_TYPE_DOUBLE);
    g_signal_new("named", type, G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr, G_TYPE_NONE, 1,
                 G_TYPE_STRING);
}

GType sourceType() {
    // GLib accepts a type name once per process, so the static makes the registration run on the
    // first call only. The sizes are those of GObject itself because the type adds no fields.
    static const GType type =
        g_type_register_static_simple(G_TYPE_OBJECT, "VimloSignalSource", sizeof(GObjectClass),
                                      defineSignals, sizeof(GObject), nullptr, GTypeFlags{});
    return type;
}

struct Source {
    Source() : object(static_cast<GObject*>(g_object_new(sourceType(), nullptr))) {}
    ~Source() {
        if (object) {
            g_object_unref(object);
        }
    }
    // The exchange nulls `object` before the reference goes, so the destructor does not release it
    // a second time. Nothing may be emitted through this Source afterwards.
    void drop() { g_object_unref(std::exchange(object, nullptr)); }
    gboolean measure(int count, double size) {
        gboolean handled = FALSE;
        // The address for the result must follow the signal's own arguments, since GLib reads them
        // all as untyped variable arguments.
        g_signal_emit_by_name(object, "measured", count, size, &handled);
        return handled;
    }
    void name(const char* text) { g_signal_emit_by_name(object, "named", text); }

    GObject* object;
};

TEST(SignalConnectionTest, TypedHandlerGetsTheArgumentsAndAnswersTheEmitter) {
    Source source;
    std::vector<std::pair<int, double>> seen;
    GObject* instanceSeen = nullptr;
    SignalConnection measured(source.object, "measured",
                              [&](GObject* instance, int count, double size) -> gboolean {
                                  instanceSeen = instance;
                                  seen.emplace_back(count, size);
                                  return count > 2;
                              });
    std::string named;
    SignalConnection naming(source.object, "named",
                            [&](GObject*, const char* text) { named = text; });

    // The handler answers count > 2, so 2 gives FALSE and 7 gives TRUE. Checking both shows that
    // the answer is passed on rather than being a constant.
    EXPECT_FALSE(source.measure(2, 0.5));
    EXPECT_TRUE(source.measure(7, 1.25));
    source.name("second");

    EXPECT_EQ(seen, (std::vector<std::pair<int, double>>{{2, 0.5}, {7, 1.25}}));
    EXPECT_EQ(instanceSeen, source.object);
    EXPECT_EQ(named, "second");
}

class Counter {
  public:
    gboolean onMeasured(GObject*, int count, double) {
        total_ += count;
        return TRUE;
    }
    int total() const { return total_; }

  private:
    int total_ = 0;
};

TEST(SignalConnectionTest, MemberFunctionHandlerRunsOnItsOwner) {
    Source source;
    Counter counter;
    SignalConnection connection(source.object, "measured", &counter, &Counter::onMeasured);
    EXPECT_TRUE(source.measure(3, 0));
    EXPECT_TRUE(source.measure(4, 0));
    // 3 + 4 = 7 holds only if both calls ran on this counter and not on a copy.
    EXPECT_EQ(counter.total(), 7);
}

TEST(SignalConnectionTest, EndingTheConnectionStopsTheHandlerAndFreesIt) {
    Source source;
    auto calls = std::make_shared<int>(0);
    {
        SignalConnection connection(source.object, "named",
                                    [calls](GObject*, const char*) { ++*calls; });
        source.name("one");
        EXPECT_TRUE(connection.connected());
        EXPECT_EQ(calls.use_count(), 2);
    }
    source.name("two");
    EXPECT_EQ(*calls, 1);
    // Back to one owner: the lambda and its copy of the pointer were destroyed with the
    // connection, not just left unused.
    EXPECT_EQ(calls.use_count(), 1);
}

TEST(SignalConnectionTest, InstanceGoneFirstLeavesNothingToDisconnect) {
    Source source;
    auto calls = std::make_shared<int>(0);
    SignalConnection connection(source.object, "named",
                                [calls](GObject*, const char*) { ++*calls; });
    source.drop();
    // GLib freed the handler with the object; ending the connection later must not touch it.
    EXPECT_EQ(calls.use_count(), 1);
    // The connection has to learn of the object's end by itself, as nothing here tells it. Its
    // destructor still runs after the explicit disconnect, so ending it twice is covered too.
    EXPECT_FALSE(connection.connected());
    connection.disconnect();
}

TEST(SignalConnectionTest, MovedConnectionKeepsTheHandlerAndEndsItOnce) {
    Source source;
    int calls = 0;
    SignalConnection first(source.object, "named", [&](GObject*, const char*) { ++calls; });
    SignalConnection second = std::move(first);
    EXPECT_FALSE(first.connected());
    EXPECT_TRUE(second.connected());
    source.name("moved");
    EXPECT_EQ(calls, 1);

    SignalConnection third;
    third = std::move(second);
    // `second` was moved from, so disconnecting it must not end the handler that `third` now
    // holds. The next emission raising the count to 2 proves it.
    second.disconnect();
    source.name("still connected");
    EXPECT_EQ(calls, 2);
    third.disconnect();
    source.name("gone");
    EXPECT_EQ(calls, 2);
}

TEST(SignalConnectionTest, ReplacingAConnectionEndsTheOldOne) {
    Source source;
    int oldCalls = 0;
    int newCalls = 0;
    SignalConnection connection(source.object, "named", [&](GObject*, const char*) { ++oldCalls; });
    // The right-hand side is built first, so for a moment both handlers are connected. The
    // assignment then has to end the old one, or the emission below would raise both counters.
    connection =
        SignalConnection(source.object, "named", [&](GObject*, const char*) { ++newCalls; });
    source.name("after");
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 1);
}

TEST(SignalConnectionTest, AfterDefaultHandlerRunsAfterTheOthers) {
    Source source;
    std::string order;
    // Connected first on purpose: by connection order alone the result would be "after first ", so
    // the expected string can only come from the stage.
    SignalConnection late(
        source.object, "named", [&](GObject*, const char*) { order += "after "; },
        SignalStage::afterDefault);
    SignalConnection early(source.object, "named",
                           [&](GObject*, const char*) { order += "first "; });
    source.name("ordered");
    EXPECT_EQ(order, "first after ");
}

TEST(SignalConnectionTest, HandlerKeptWithTheInstanceLivesAsLongAsIt) {
    Source source;
    auto calls = std::make_shared<int>(0);
    // The connection is a temporary that dies at the end of this statement. Without
    // keepWithInstance its destructor would end the handler before the emission below.
    SignalConnection(source.object, "named", [calls](GObject*, const char*) {
        ++*calls;
    }).keepWithInstance();
    source.name("still heard");
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(calls.use_count(), 2);
    source.drop();
    EXPECT_EQ(calls.use_count(), 1);
}

// A handler written for another signal stops the program before it can read missing arguments.
TEST(SignalConnectionDeathTest, HandlerThatDoesNotFitTheSignalStopsTheProgram) {
    Source source;
    // Each statement runs in a child process whose error output is matched against the pattern, so
    // the test itself survives and can go on to the next mismatch.
    EXPECT_DEATH(
        SignalConnection(source.object, "measured", [](GObject*, int) -> gboolean { return TRUE; }),
        "\"measured\".*takes 1 arguments after the instance, the signal gives 2");
    EXPECT_DEATH(SignalConnection(source.object, "measured", [](GObject*, int, double) {}),
                 "\"measured\".*result does not fit");
    EXPECT_DEATH(SignalConnection(source.object, "named", [](GObject*, int) {}),
                 "\"named\".*argument 1 does not fit");
    EXPECT_DEATH(SignalConnection(source.object, "named", [](GObject*, double) {}),
                 "\"named\".*argument 1 does not fit");
    EXPECT_DEATH(SignalConnection(source.object, "renamed", [](GObject*, const char*) {}),
                 "\"renamed\".*no such signal");
    EXPECT_DEATH(
        SignalConnection(static_cast<GObject*>(nullptr), "named", [](GObject*, const char*) {}),
        "\"named\".*no object");
}

} // namespace
} // namespace vimlo
