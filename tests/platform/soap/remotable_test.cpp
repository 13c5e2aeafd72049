/*
 * Pins down who owns what in a remotable object and when a member counts as present. Setters take
 * a unique_ptr and hand back the one they displace, while a destructor frees whatever is still
 * held. The evidence lies in state shared by the tests, the live instance count and the
 * freedLines() log, so a test compares the count with its starting value and clears the log before
 * the scope it measures.
 */
#include "SoapTestTypes.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::soap;
using velmora::soap::test::Line;
using velmora::soap::test::Order;
using velmora::soap::test::freedLines;

TEST(RemotableTest, OptionalMembersArePresentOnlyOnceAssignedWhateverTheValue)
{
    Line line;
    EXPECT_FALSE(line.isPresent(0));
    EXPECT_FALSE(line.isStored(0));
    EXPECT_EQ(line.code(), QString());
    line.setCode(QString());
    EXPECT_TRUE(line.isStored(0));
    line.setAmount(nullptr);
    EXPECT_TRUE(line.isStored(1)); // nil assigned still counts as present

    Order order; // members without IS_OPTN are always stored
    EXPECT_TRUE(order.isStored(0));
    EXPECT_EQ(order.number(), 0);
}

TEST(RemotableTest, SetterHandsBackTheObjectItReplaces)
{
    const int before = Remotable::liveInstances();
    {
        Order order;
        auto first = std::make_unique<Line>(QStringLiteral("first"));
        // first is empty after the move, so this raw copy is what later proves that the same
        // object comes back.
        Line* firstRaw = first.get();
        EXPECT_EQ(order.setHead(std::move(first)), nullptr);
        std::unique_ptr<Line> replaced = order.setHead(std::make_unique<Line>(QStringLiteral("second")));
        ASSERT_EQ(replaced.get(), firstRaw);
        EXPECT_EQ(replaced->code(), QStringLiteral("first"));
        freedLines().clear();
        {
            Order other;
            other.setHead(std::move(replaced)); // the replaced object still works elsewhere
        }
        EXPECT_EQ(freedLines(), QStringList{QStringLiteral("first")});
    }
    EXPECT_EQ(Remotable::liveInstances(), before);
}

TEST(RemotableTest, DestructorFreesArrayItemsThenObjectMembersInMemberOrder)
{
    const int before = Remotable::liveInstances();
    freedLines().clear();
    {
        Order order;
        auto head = std::make_unique<Line>(QStringLiteral("head"));
        head->setAmount(std::make_unique<TXSDecimal>());
        order.setHead(std::move(head));
        order.addLine(std::make_unique<Line>(QStringLiteral("l1")));
        order.addLine(std::make_unique<Line>(QStringLiteral("l2")));
        // Five are the order, head, the amount inside head, l1 and l2.
        EXPECT_EQ(Remotable::liveInstances(), before + 5);
    }
    // head is declared before lines, yet the array goes first
    EXPECT_EQ(freedLines(), (QStringList{QStringLiteral("l1"), QStringLiteral("l2"), QStringLiteral("head")}));
    EXPECT_EQ(Remotable::liveInstances(), before);
}

TEST(RemotableTest, SetItemsHandsBackTheFormerItems)
{
    Order order;
    order.addLine(std::make_unique<Line>(QStringLiteral("old")));
    // Items travel as Remotable pointers, so a former item needs a cast back to Line before its
    // code can be read.
    std::vector<std::unique_ptr<Remotable>> fresh;
    fresh.push_back(std::make_unique<Line>(QStringLiteral("new")));
    auto former = order.setItems(2, std::move(fresh));
    ASSERT_EQ(former.size(), 1u);
    EXPECT_EQ(static_cast<Line*>(former[0].get())->code(), QStringLiteral("old"));
    EXPECT_EQ(order.line(0)->code(), QStringLiteral("new"));
}

TEST(RemotableTest, RefusesAnObjectOfAnotherClass)
{
    Order order;
    EXPECT_THROW(order.setObject(1, std::make_unique<Order>()), std::logic_error);
    EXPECT_THROW(order.setObject(0, std::make_unique<Line>()), std::logic_error); // a scalar member
    // Both refused calls must leave the order untouched, so the slot for head is still null.
    EXPECT_EQ(order.head(), nullptr);
}

} // namespace
