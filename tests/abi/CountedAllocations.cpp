/*
 * Replaces the global operator new and delete with malloc and free, so that an AllocationCount
 * counts every allocation its own thread makes from construction until Stop, letting a test check
 * that a call does not allocate.
 */
#include "tests/abi/CountedAllocations.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread: the other threads of a test allocate as they please.
thread_local bool countingHere = false;
thread_local long allocationsHere = 0;

// A zero size becomes 1, so malloc still returns a distinct non-null pointer, as operator new
// must.
void* Allocate(std::size_t size) {
  if (countingHere) ++allocationsHere;
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace strict_host {

AllocationCount::AllocationCount() {
  allocationsHere = 0;
  countingHere = true;
}

AllocationCount::~AllocationCount() { Stop(); }

// Once counting is off, later calls and the destructor leave the flag alone and return the same
// total.
long AllocationCount::Stop() {
  if (counting_) {
    countingHere = false;
    counting_ = false;
  }
  return allocationsHere;
}

long AllocationCount::Count() const { return allocationsHere; }

}  // namespace strict_host
