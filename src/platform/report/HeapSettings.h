#pragma once

namespace velmora::report {

// Keeps memory that the program frees, in blocks of up to 32 MB, for its next allocations
// instead of handing it back to the system at once (glibc). The PDF writer takes and frees
// buffers for every page (content, compression) at the top of a heap that holds the prepared
// pages; given back at each page and faulted in again for the next, they made a PDF of 2,000
// pages cost 31,500 page faults where one of 200 pages cost 550. The heap's first 30 MB of
// growth are advised for huge pages (Linux), so that a new window's image and the rows read
// for it fault in 2 MB at a time. Every thread allocates from that one heap. Called once,
// first thing in main(), before any thread starts.
void keepFreedMemoryForReuse();

} // namespace velmora::report
