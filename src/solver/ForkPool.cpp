#include "solver/ForkPool.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/services/LocalAds.h"

namespace KX {
namespace {

using Clock = std::chrono::steady_clock;

// How long past the deadline a worker may finish the try it is in.
constexpr auto kGrace = std::chrono::seconds(1);
// What one worker and its tries may take: a level plays in a few tens of
// megabytes, so a worker far past it is a map that cannot be searched.
constexpr rlim_t kWorkerMemory = rlim_t{2} << 30;

void LimitMemory() {
#if BANKSHOT_ASAN
  // The sanitizers reserve terabytes of address space for their shadow: a
  // limit on it would stop every worker at once.
  return;
#endif
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0) return;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < kWorkerMemory) return;
  limit.rlim_cur = kWorkerMemory;
  ::setrlimit(RLIMIT_AS, &limit);
}

struct Worker {
  pid_t pid;
  int fd;
  std::vector<char> buffer;
};

void Send(int fd, const TryRecord& r) {
  // A write of this size to a pipe is whole or fails.
  static_assert(sizeof(TryRecord) < 4096);
  if (write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(3);
}

std::int64_t CpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A child has none of its parent's threads: the ad answers still owed by a
// worker thread are taken first, or the child would wait for them for ever.
pid_t ForkSettled() {
  bs::ads::LocalAds::Get().Settle();
  return fork();
}

[[noreturn]] void RunWorker(ShotPlayer& player, const std::vector<Shot>& shots, const TryJob& job, const TryBody& body,
                            int fd) {
  TryRecord replay;
  replay.node = job.node;
  const std::int64_t before = player.frame();
  for (const Shot& shot : shots) {
    if (!ReplayShot(player, shot)) {
      replay.fault = 1;
      Send(fd, replay);
      _exit(0);
    }
  }
  replay.frames = player.frame() - before;
  Send(fd, replay);
  for (int i = job.begin; i < job.end; ++i) {
    const pid_t pid = ForkSettled();
    if (pid == 0) {
      TryRecord r;
      r.node = job.node;
      r.index = i;
      const std::int64_t start = CpuNanoseconds();
      body(player, job.node, i, r);
      r.cpuNanoseconds = CpuNanoseconds() - start;
      Send(fd, r);
      _exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      TryRecord r;
      r.node = job.node;
      r.index = i;
      r.fault = 1;
      Send(fd, r);
    }
  }
  _exit(0);
}

}  // namespace

bool ReplayShot(ShotPlayer& player, const Shot& shot) {
  while (player.frame() + 1 < shot.frame)
    if (!player.WaitFrames(1)) return false;
  return player.frame() + 1 == shot.frame && player.Fire(shot.target).end == ShotEnd::Ready;
}

bool RunTries(ShotPlayer& root, const std::vector<TryJob>& jobs, const ShotsOf& shotsOf, const TryBody& body,
              int processes, Clock::time_point deadline, std::vector<TryRecord>& records, int& faults) {
  bool timedOut = false;
  bool stopped = false;  // the workers left were stopped at the deadline
  std::vector<Worker> running;
  std::size_t next = 0;
  while (next < jobs.size() || !running.empty()) {
    if (Clock::now() >= deadline && next < jobs.size()) {
      timedOut = true;
      next = jobs.size();
    }
    // The budget is a hard limit: a worker still trying past it is stopped,
    // whatever its tries cost (a map of thousands of bodies).
    if (Clock::now() >= deadline + kGrace) {
      timedOut = true;
      stopped = true;
      // Each worker leads a group with the try it has forked.
      for (Worker& w : running) ::kill(-w.pid, SIGKILL);
    }
    while (next < jobs.size() && running.size() < static_cast<std::size_t>(processes)) {
      int fds[2];
      if (pipe(fds) != 0) break;
      std::fflush(nullptr);
      const TryJob job = jobs[next];
      const pid_t pid = ForkSettled();
      if (pid == 0) {
        close(fds[0]);
        ::setpgid(0, 0);
        LimitMemory();
        RunWorker(root, shotsOf(job.node), job, body, fds[1]);
      }
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        break;
      }
      running.push_back({pid, fds[0], {}});
      ++next;
    }
    if (running.empty()) {
      if (next < jobs.size()) ++faults, ++next;  // no process could be made for it
      continue;
    }
    std::vector<pollfd> polls;
    for (const Worker& w : running) polls.push_back({w.fd, POLLIN, 0});
    poll(polls.data(), polls.size(), 200);
    for (std::size_t i = running.size(); i-- > 0;) {
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = running[i];
      char bytes[8192];
      const ssize_t got = read(w.fd, bytes, sizeof bytes);
      if (got > 0) {
        w.buffer.insert(w.buffer.end(), bytes, bytes + got);
        const std::size_t whole = w.buffer.size() / sizeof(TryRecord);
        for (std::size_t k = 0; k < whole; ++k) {
          TryRecord r;
          std::copy_n(w.buffer.data() + k * sizeof r, sizeof r, reinterpret_cast<char*>(&r));
          records.push_back(r);
        }
        w.buffer.erase(w.buffer.begin(), w.buffer.begin() + static_cast<std::ptrdiff_t>(whole * sizeof(TryRecord)));
        continue;
      }
      close(w.fd);
      int status = 0;
      waitpid(w.pid, &status, 0);
      if (!stopped && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) ++faults;
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return !timedOut;
}

}  // namespace KX
