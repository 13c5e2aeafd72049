/*
 * Checks what observers are told, in which order, and how an observer and the dataset or list it
 * watches let go of each other, whichever ends first. One recorder counts resets and endings, the
 * other keeps every call as a word so that order can be compared. The first tests go through a
 * DataSet, where a disable and enable pair brings about a reset. The later ones drive a
 * DataSetObservers list directly and so can send single events and change the list while it is
 * telling.
 */
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetObservers.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace velmora {
namespace VELMORA_TEST_FILE {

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
    // The pair is balanced, so the dataset is left enabled and can be reset again.
    data.disableControls();
    data.enableControls();
}

// The inner scope ends the dataset while both observers live on. The reset count stays at 1
// because the ending is told by itself and not as another reset.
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
    // Adding it here also takes it off the first dataset, without a call to remove.
    other.addObserver(&moved);
    reset(data);
    EXPECT_EQ(moved.resets, 0) << "it watches one dataset at a time";
    reset(other);
    EXPECT_EQ(moved.resets, 1);

    auto gone = std::make_unique<Counting>();
    Counting stays;
    data.addObserver(gone.get());
    data.addObserver(&stays);
    // Destroyed without being removed by hand; the reset that follows must pass over it and still
    // reach the observer added after it.
    gone.reset();
    reset(data);
    EXPECT_EQ(stays.resets, 1);
}

// Records what it is told, as one word each.
class Recording : public DataSetObserver {
public:
    QStringList told;
    // Runs inside the notification, which lets a test change the list in the middle of a round.
    std::function<void()> onReset;

private:
    void dataSetReset() override
    {
        told << QStringLiteral("reset");
        if (onReset)
            onReset();
    }
    void rowChanged(int row) override { told << QStringLiteral("changed %1").arg(row); }
    void rowsCounted(int from, int to) override { told << QStringLiteral("counted %1-%2").arg(from).arg(to); }
    void readFailed(const QString& message) override { told << QStringLiteral("failed ") + message; }
    void cursorMoved() override { told << QStringLiteral("moved"); }
};

// Disabling nests: after two calls the first enable tells nothing and the second tells one reset.
// The cursor move made meanwhile is dropped, not kept for later, while the failed read is told at
// once.
TEST(DataSetObserversTest, WhileDisabledOnlyAFailedReadIsToldAndTheLastEnableTellsAReset)
{
    DataSet owner;
    DataSetObservers observers(owner);
    Recording seen;
    observers.add(&seen);
    observers.rowChanged(-1);      // no row
    observers.rowsCounted(5, 5);   // no rows added
    observers.rowChanged(2);
    observers.rowsCounted(5, 9);
    observers.disable();
    observers.disable();
    observers.cursorMoved();
    observers.readFailed(QStringLiteral("sayfa"));
    observers.enable();
    observers.enable();
    observers.enable(); // one too many changes nothing
    EXPECT_EQ(seen.told, (QStringList{"changed 2", "counted 5-9", "failed sayfa", "reset"}));
    EXPECT_FALSE(observers.disabled());
}

TEST(DataSetObserversTest, AnObserverToldMayRemoveAnotherAndEachLetsGoWhenTheListEnds)
{
    DataSet owner;
    Counting last;
    {
        DataSetObservers observers(owner);
        Recording first;
        Recording second;
        first.onReset = [&] { observers.remove(&second); };
        observers.add(&first);
        observers.add(&second);
        observers.add(&last);
        observers.reset();
        // Told from the list as it was: the one removed meanwhile hears this reset still.
        EXPECT_EQ(second.told, QStringList{"reset"});
        // The removal takes effect from this round on, so the second observer still has one word
        // and the first now has two.
        observers.reset();
        EXPECT_EQ(second.told, QStringList{"reset"});
        EXPECT_EQ(first.told.size(), 2);
        observers.remove(&first);
    }
    // This observer outlives the list: it heard both rounds and then, once, that the list ended.
    EXPECT_EQ(last.resets, 2);
    EXPECT_EQ(last.destroyed, 1);
}

} // namespace
} // namespace velmora
