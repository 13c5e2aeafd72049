#include "platform/dataset/DataSet.h"

#include <gtest/gtest.h>
#include <memory>

namespace velmora {
namespace {

class Counting : public DataSetObserver {
public:
    int resets = 0;
    int destroyed = 0;

private:
    void dataSetReset() override { ++resets; }
    void dataSetDestroyed() override { ++destroyed; }
};

// Tells every observer once that it is reset.
void reset(DataSet& data)
{
    data.disableControls();
    data.enableControls();
}

TEST(DataSetObserverTest, AnObserverThatOutlivesItsDataSetIsToldOnceAndLeftAlone)
{
    Counting first;
    Counting second;
    {
        DataSet data;
        data.addObserver(&first);
        data.addObserver(&second);
        reset(data);
    }
    EXPECT_EQ(first.destroyed, 1);
    EXPECT_EQ(second.destroyed, 1);
    EXPECT_EQ(first.resets, 1);
}

TEST(DataSetObserverTest, AnObserverGoneFirstOrMovedToAnotherDataSetIsNoLongerTold)
{
    DataSet data;
    DataSet other;
    Counting moved;
    data.addObserver(&moved);
    other.addObserver(&moved);
    reset(data);
    EXPECT_EQ(moved.resets, 0) << "it watches one dataset at a time";
    reset(other);
    EXPECT_EQ(moved.resets, 1);

    auto gone = std::make_unique<Counting>();
    Counting stays;
    data.addObserver(gone.get());
    data.addObserver(&stays);
    gone.reset();
    reset(data);
    EXPECT_EQ(stays.resets, 1);
}

} // namespace
} // namespace velmora
