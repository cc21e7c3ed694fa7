// demo_reads.cpp - the keys that answer a whole run's reads.
#include "demo_reads.h"

namespace demotest {

std::string answering(int n, bool step_by_step) {
  std::string keys;
  for (int read = 1; read <= n; ++read) keys += read == QUESTION_READ ? (step_by_step ? 'O' : 'N') : 'x';
  return keys;
}

}  // namespace demotest
