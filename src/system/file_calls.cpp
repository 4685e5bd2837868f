#include "system/file_calls.h"

#include <unistd.h>

#include <cstdio>

namespace sys {

FileCalls SystemFileCalls() { return {::write, ::fsync, ::close, std::rename}; }

FileCalls& SaveFileCalls() {
  static FileCalls calls = SystemFileCalls();
  return calls;
}

}  // namespace sys
