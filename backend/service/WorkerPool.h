#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

// The server's connection workers: a fixed number of threads and a bounded queue. When the queue
// is full the accepting thread waits, so a flood of connections waits in the kernel's backlog
// instead of growing memory without end.
class WorkerPool final : public httplib::TaskQueue {
public:
  WorkerPool(int workers, int queued);
  ~WorkerPool() override;

  void enqueue(std::function<void()> job) override;
  void shutdown() override;

private:
  void Work();

  const std::size_t                 _capacity;
  std::mutex                        _mutex;
  std::condition_variable           _jobAdded;
  std::condition_variable           _spaceFreed;
  std::deque<std::function<void()>> _jobs;
  bool                              _stopping = false;
  std::vector<std::thread>          _threads;
};

}  // namespace backend
