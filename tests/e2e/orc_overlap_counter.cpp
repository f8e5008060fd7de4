// Preloaded into the Linux program by the end-to-end tests to count the moments in which the
// picture library frees a vector program while another thread compiles or frees one: the code
// memory of a liborc before 0.4.34 is kept without a lock, and such a moment corrupts the heap at
// random. Each compile and free is held 300 microseconds, so that an unguarded moment is counted
// nearly every time it can happen, not once in many runs. The counter then makes the calls one at a
// time itself, so that a run it counts as unguarded (a faked version of a fixed liborc) does not
// crash of that very fault: a call that arrives while another is under way is counted, then waits.
//   TAVO_ORC_REPORT=FILE     at exit, FILE gets "compiles N frees N overlaps N";
//   TAVO_ORC_VERSION=TEXT    orc_version_string() answers TEXT, as another liborc would.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

constexpr const char* kLiborc = "liborc-0.4.so.0";
constexpr useconds_t kHoldMicroseconds = 300;

// liborc is loaded with the picture module, which the program opens privately, so the next
// definition after this library is not in the global scope; the already loaded library is asked then.
void* real_function(const char* name) {
  if (void* function = dlsym(RTLD_NEXT, name)) return function;
  void* library = dlopen(kLiborc, RTLD_LAZY | RTLD_NOLOAD);
  return library ? dlsym(library, name) : nullptr;
}

struct Counts {
  std::mutex lock;
  std::mutex calling;  // held by the outermost compile or free of a thread for the length of the call
  int compiling = 0;
  int freeing = 0;
  long compiles = 0;
  long frees = 0;
  long overlaps = 0;
};

// Never destroyed: a library may still free programs while the process ends.
Counts& counts = *new Counts;

__attribute__((destructor)) void report_counts() {
  const char* report = std::getenv("TAVO_ORC_REPORT");
  if (!report) return;
  const std::lock_guard guard(counts.lock);
  if (FILE* file = std::fopen(report, "w")) {
    std::fprintf(file, "compiles %ld frees %ld overlaps %ld\n", counts.compiles, counts.frees, counts.overlaps);
    std::fclose(file);
  }
}

// One compile entry point of liborc may call the other; only the outermost call of a thread counts.
thread_local int depth = 0;

// Marks one compile or free as running for the length of the call and the hold before it.
class Held {
 public:
  explicit Held(bool is_free) : is_free_(is_free), outermost_(depth++ == 0) {
    if (!outermost_) return;
    {
      const std::lock_guard guard(counts.lock);
      // A free meets any other call; a compile meets only a free, since the library compiles under
      // a lock of its own.
      if (is_free_ ? counts.compiling + counts.freeing > 0 : counts.freeing > 0) ++counts.overlaps;
      ++(is_free_ ? counts.freeing : counts.compiling);
      ++(is_free_ ? counts.frees : counts.compiles);
    }
    counts.calling.lock();
    usleep(kHoldMicroseconds);
  }
  ~Held() {
    --depth;
    if (!outermost_) return;
    counts.calling.unlock();
    const std::lock_guard guard(counts.lock);
    --(is_free_ ? counts.freeing : counts.compiling);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  const bool is_free_;
  const bool outermost_;
};

}  // namespace

extern "C" {

// The signatures are liborc's; its types are passed through as opaque pointers and integers.
int orc_program_compile(void* program) {
  static const auto real = reinterpret_cast<int (*)(void*)>(real_function("orc_program_compile"));
  const Held held(false);
  return real(program);
}

int orc_program_compile_full(void* program, void* target, unsigned int flags) {
  static const auto real =
      reinterpret_cast<int (*)(void*, void*, unsigned int)>(real_function("orc_program_compile_full"));
  const Held held(false);
  return real(program, target, flags);
}

void orc_program_free(void* program) {
  static const auto real = reinterpret_cast<void (*)(void*)>(real_function("orc_program_free"));
  const Held held(true);
  real(program);
}

const char* orc_version_string() {
  static const auto real = reinterpret_cast<const char* (*)()>(real_function("orc_version_string"));
  const char* version = std::getenv("TAVO_ORC_VERSION");
  return version ? version : real();
}

}  // extern "C"
