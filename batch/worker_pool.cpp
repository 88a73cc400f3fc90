/*
 * Starts the given number of threads, each looping in Work to take the front job under the mutex
 * and run it outside the lock, so jobs run concurrently.
 */
#include "batch/worker_pool.h"

namespace nelin {

WorkerPool::WorkerPool(unsigned threads)
{
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
        // Dropping a job destroys its packaged_task unrun, so its future reports a broken promise
        // instead of a result.
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
            // Checked before the queue, so a woken thread quits at once.
            if (ending_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

} // namespace nelin
