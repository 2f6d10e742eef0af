#pragma once

namespace albrix {

// Serves every message waiting for the calling thread, so that its windows stay responsive
// during a long task on that thread; a quit request stays queued for the thread's own loop.
void DoEvents();

}  // namespace albrix
