// Work a file system puts off until the program has nothing else to do: the Accessed stamps of
// reads, so that a run of reads is not held up by writing them.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace qev {

class TIdleWork {
public:
    virtual ~TIdleWork() = default;
    // Runs the work once, on the thread that asked, when delay has passed and the program is back
    // in its event loop, or earlier when the program is about to quit. A request while one waits
    // changes nothing. Destroying this object drops a request that has not run.
    virtual void Request(std::chrono::milliseconds delay) = 0;
};

// Makes the idle work that runs work; nullptr where no event loop would ever run it.
using TIdleWorkFactory = std::function<std::unique_ptr<TIdleWork>(std::function<void()> work)>;

}  // namespace qev
