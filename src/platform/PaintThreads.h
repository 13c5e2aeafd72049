#pragma once

class QThreadPool;

namespace velmora {

// Qt's raster engine hands a fill or a line of more than 96 rows (a scroll bar's groove, a
// frame's side, a table's full-height line) to the global thread pool in pieces and waits for
// them. The pool makes its threads at first use (the main window's first paint makes eight),
// each with an event dispatcher and a heap arena of its own, and ends them after 30 s unused:
// the first paint of a list opened after a pause waited while they were made again.

// Keeps the threads of the pool Qt paints with for the process's life; once in main, after
// the application object.
void keepPaintThreads();

// Starts every free thread of `pool` now, without waiting for them, and keeps them: a process
// that has painted no window yet gets the threads a painted one keeps.
void keepThreadsStarted(QThreadPool& pool);

} // namespace velmora
