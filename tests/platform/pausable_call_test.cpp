#include "platform/PausableCall.h"
#include "platform/Errors.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// Walks a small tree by recursion and pauses at every leaf: the stack of the walk survives each
// pause, which a plain callback could not give.
void walk(int depth, int& leaf, QStringList& trace, PausableCall& call)
{
    if (depth == 0) {
        trace << QStringLiteral("leaf %1").arg(++leaf);
        call.pause();
        return;
    }
    walk(depth - 1, leaf, trace, call);
    walk(depth - 1, leaf, trace, call);
}

TEST(PausableCall, GoesOnWhereItPausedUntilItEnds)
{
    QStringList trace;
    int leaf = 0;
    PausableCall* self = nullptr;
    PausableCall call([&] {
        walk(3, leaf, trace, *self);
        trace << QStringLiteral("end");
    });
    self = &call;
    int turns = 0;
    while (call.resume()) {
        ++turns;
        EXPECT_FALSE(call.inside());
        trace << QStringLiteral("turn");
    }
    EXPECT_EQ(turns, 8);
    EXPECT_TRUE(call.finished());
    EXPECT_EQ(trace.size(), 8 + 8 + 1);
    EXPECT_EQ(trace.mid(0, 4), (QStringList{QStringLiteral("leaf 1"), QStringLiteral("turn"), QStringLiteral("leaf 2"), QStringLiteral("turn")}));
    EXPECT_EQ(trace.last(), QStringLiteral("end"));
    EXPECT_FALSE(call.resume()); // an ended call stays ended
}

TEST(PausableCall, WhatTheBodyRaisesReachesTheCallerOnceItEnds)
{
    PausableCall* self = nullptr;
    bool unwound = false;
    PausableCall call([&] {
        struct Unwind {
            bool& flag;
            ~Unwind() { flag = true; }
        } unwind{unwound};
        self->pause();
        throw AppError(QStringLiteral("Bozuk ifade"));
    });
    self = &call;
    EXPECT_TRUE(call.resume());
    EXPECT_FALSE(unwound);
    try {
        call.resume();
        ADD_FAILURE() << "nothing raised";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Bozuk ifade"));
    }
    EXPECT_TRUE(unwound);
    EXPECT_TRUE(call.finished());
}

TEST(PausableCall, PauseOutsideAndResumeInsideDoNothing)
{
    PausableCall* self = nullptr;
    bool resumedInside = true;
    PausableCall call([&] { resumedInside = self->resume(); });
    self = &call;
    call.pause(); // not started: nothing
    EXPECT_FALSE(call.resume());
    EXPECT_TRUE(resumedInside); // still running: a nested resume only says so
}

} // namespace VELMORA_TEST_FILE
