#pragma once

// A test file's own names: `namespace VELMORA_TEST_FILE { ... }` holds the file's helpers and
// tests. Where the test program compiles its files in batches (VELMORA_UNITY), it is a
// namespace named for the file, so that two files of a batch may each have a `Case` or a
// `cases()`; otherwise it is the file's anonymous namespace.
#ifdef VELMORA_UNITY_BATCHES
#define VELMORA_TEST_FILE VELMORA_UNITY_ID
#else
#define VELMORA_TEST_FILE
#endif
