// The program's heap settings, each case in a child process of its own: the settings are the
// whole process's and are made once, first thing in main().

#include "platform/report/HeapSettings.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// The "VmFlags" of the mapping that holds address, from /proc/self/smaps.
std::string flagsOfMappingAt(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = begin <= at && at < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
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

// Runs check in a forked child; its exit code, or -1 when it did not exit.
int inChild(int (*check)())
{
    const pid_t child = fork();
    if (child == 0)
        _exit(check());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

struct BlockCase {
    const char* name;
    std::size_t bytes;
};

// A window's first image (1000 x 700 x 4 bytes) and a PDF page's buffers; blocks that a plain
// heap takes from mappings of their own, not from free blocks of its own.
const BlockCase kBlocks[] = {
    {"window image", 1000 * 700 * 4},
    {"page buffers", 8 * 1024 * 1024},
};

std::size_t g_bytes = 0;

TEST(HeapSettings, BlocksAfterTheSettingsComeFromMemoryAdvisedForHugePages)
{
    if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        GTEST_SKIP() << "no transparent huge pages in this kernel";
    for (const BlockCase& c : kBlocks) {
        SCOPED_TRACE(c.name);
        g_bytes = c.bytes;
        // Without the settings the heap is plain: the check sees the difference.
        EXPECT_EQ(inChild([] {
                      void* block = std::malloc(g_bytes);
                      std::memset(block, 1, g_bytes);
                      return hugePageFlag(flagsOfMappingAt(block)) ? 1 : 0;
                  }),
                  0);
        EXPECT_EQ(inChild([] {
                      report::keepFreedMemoryForReuse();
                      void* block = std::malloc(g_bytes);
                      std::memset(block, 1, g_bytes);
                      return hugePageFlag(flagsOfMappingAt(block)) ? 0 : 1;
                  }),
                  0);
    }
}

TEST(HeapSettings, TheStretchAdvisedAheadIsNotMadeResident)
{
    EXPECT_EQ(inChild([] {
                  const long before = residentKb();
                  report::keepFreedMemoryForReuse();
                  const long grown = residentKb() - before;
                  return before > 0 && grown < 4 * 1024 ? 0 : 1;
              }),
              0);
}

} // namespace VELMORA_TEST_FILE
} // namespace velmora::test
