// The program's heap settings: blocks cut after them lie in memory advised for huge pages, the
// stretch advised ahead costs no resident memory until used, and other threads take their
// blocks from the same heap.

#include "platform/report/HeapSettings.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// The mapping that holds an address, from /proc/self/smaps: its name ("[heap]", a file, empty
// for anonymous memory; "unmapped" where none holds it) and its "VmFlags" line.
struct Mapping {
    std::string name = "unmapped";
    std::string flags;
};

Mapping mappingAt(std::uintptr_t at)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    Mapping found;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (fields >> std::hex >> begin >> dash >> end && dash == '-') {
            if (inside)
                break; // past the mapping, its lines all read
            inside = begin <= at && at < end;
            if (inside) {
                std::string permissions, offset, device, inode;
                found.name.clear();
                fields >> permissions >> offset >> device >> inode >> found.name;
            }
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            found.flags = line;
    }
    return found;
}

// Resident memory of this process in kB, from /proc/self/status.
long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

bool hugePageFlag(const std::string& flags)
{
    return flags.find(" hg") != std::string::npos;
}

// Ends the process with 1 when a block of `bytes` cut after the settings (or without them)
// lies in memory advised for huge pages, 0 when not.
[[noreturn]] void exitWithAdvice(std::size_t bytes, bool settings)
{
    if (settings)
        report::keepFreedMemoryForReuse();
    void* block = std::malloc(bytes);
    std::memset(block, 1, bytes);
    std::_Exit(hugePageFlag(mappingAt(reinterpret_cast<std::uintptr_t>(block)).flags) ? 1 : 0);
}

// Ends the process with 1 when a block a second thread takes after the settings (or without
// them) lies in the program's heap, 0 when not.
[[noreturn]] void exitWithThreadBlockInHeap(bool settings)
{
    if (settings)
        report::keepFreedMemoryForReuse();
    std::string name;
    std::thread([&name] {
        void* block = std::malloc(4096);
        name = mappingAt(reinterpret_cast<std::uintptr_t>(block)).name;
        std::free(block);
    }).join();
    std::_Exit(name == "[heap]" ? 1 : 0);
}

// Ends the process with how many MB the settings made resident.
[[noreturn]] void exitWithResidentGrowth()
{
    const long before = residentKb();
    report::keepFreedMemoryForReuse();
    std::_Exit(before > 0 ? int((residentKb() - before) / 1024) : 99);
}

// Each case runs in a fresh process of the test program: the settings are the whole
// process's, made once, first thing in main(), on a heap that has not served other tests.
class HeapSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_style = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, m_style); }

private:
    std::string m_style;
};

struct BlockCase {
    const char* name;
    std::size_t bytes;
};

// A window's first image (1000 x 700 x 4 bytes) and a PDF page's buffers.
const BlockCase kBlocks[] = {
    {"window image", 1000 * 700 * 4},
    {"page buffers", 8 * 1024 * 1024},
};

TEST_F(HeapSettings, BlocksAfterTheSettingsComeFromMemoryAdvisedForHugePages)
{
    if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        GTEST_SKIP() << "no transparent huge pages in this kernel";
    for (const BlockCase& c : kBlocks) {
        SCOPED_TRACE(c.name);
        // Without the settings the block is plain: the check sees the difference.
        EXPECT_EXIT(exitWithAdvice(c.bytes, false), ::testing::ExitedWithCode(0), "");
        EXPECT_EXIT(exitWithAdvice(c.bytes, true), ::testing::ExitedWithCode(1), "");
    }
}

TEST_F(HeapSettings, TheStretchAdvisedAheadIsNotMadeResident)
{
    EXPECT_EXIT(exitWithResidentGrowth(), ::testing::ExitedWithCode(0), "");
}

TEST_F(HeapSettings, AnotherThreadTakesItsBlocksFromTheProgramsHeap)
{
    EXPECT_EXIT(exitWithThreadBlockInHeap(false), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(exitWithThreadBlockInHeap(true), ::testing::ExitedWithCode(1), "");
}

} // namespace VELMORA_TEST_FILE
} // namespace velmora::test
