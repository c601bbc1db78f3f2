/*
 * Passes jobs from the accepting thread to the workers through a queue under one mutex; a worker
 * leaves only when the pool is stopping and the queue is empty.
 */
#include "backend/service/WorkerPool.h"

namespace backend {

WorkerPool::WorkerPool(int workers, int queued) : _capacity(static_cast<std::size_t>(queued)) {
  for (int i = 0; i < workers; ++i) _threads.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::enqueue(std::function<void()> job) {
  std::unique_lock lock(_mutex);
  // Stopping also ends the wait, so a full queue cannot hold the caller during shutdown.
  _spaceFreed.wait(lock, [this] { return _jobs.size() < _capacity || _stopping; });
  _jobs.push_back(std::move(job));
  _jobAdded.notify_one();
}

void WorkerPool::shutdown() {
  {
    const std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _jobAdded.notify_all();
  _spaceFreed.notify_all();
  // The joinable check lets the destructor repeat a shutdown already done.
  for (auto& thread : _threads)
    if (thread.joinable()) thread.join();
}

// Jobs already queued still run at shutdown: each one owns a connection that must be answered
// and closed.
void WorkerPool::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(_mutex);
      _jobAdded.wait(lock, [this] { return !_jobs.empty() || _stopping; });
      if (_jobs.empty()) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    // Capacity bounds waiting jobs, not running ones.
    _spaceFreed.notify_one();
    job();
  }
}

}  // namespace backend
