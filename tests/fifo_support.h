#ifndef FIFO_SUPPORT_H
#define FIFO_SUPPORT_H

// A FIFO in place of a data file, and a call that must not wait for it: a
// load that opens a FIFO nobody writes to waits forever, so the check ends
// such a wait itself (the test fails, but does not hang).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace fifo_support {

/* makeFifo: replaces whatever is at path with a FIFO that nobody writes to; false when it cannot be made */
inline bool makeFifo(const std::string& path) {
    ::unlink(path.c_str());
    return ::mkfifo(path.c_str(), 0600) == 0;
}

/* returnsWithin: runs call on a thread; true when it returned within limit.  Otherwise each FIFO of fifos is given
   a writer that closes at once, again and again until the call returns: that ends an open or a read waiting on it */
inline bool returnsWithin(const std::function<void()>& call, const std::vector<std::string>& fifos,
                          std::chrono::milliseconds limit = std::chrono::milliseconds(1000)) {
    std::packaged_task<void()> task(call);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    const bool inTime = done.wait_for(limit) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        for (const std::string& f : fifos) {
            // Succeeds only while a reader has it open: the reader then sees the end.
            const int w = ::open(f.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (w >= 0) ::close(w);
        }
    }
    runner.join();
    return inTime;
}

}  // namespace fifo_support

#endif
