#pragma once

namespace velmora {

// Lets the C library read the local time zone once. With TZ unset, glibc looks at
// /etc/localtime again (a stat, and the zone file read when it may have changed) for every local
// time it converts: reading 10,000 dates of a report took 0.6 s of it. Sets TZ to
// ":/etc/localtime", the same zone, when TZ is not set at all; a TZ that is set stays. Called once,
// first thing in main().
void readLocalTimeZoneOnce();

} // namespace velmora
