#pragma once
// While an AllocationCounter lives, every operator new on this thread is counted; or, for code
// that starts threads of its own, every operator new on any thread.
class AllocationCounter {
  public:
    enum class Scope { ThisThread, AllThreads };
    explicit AllocationCounter(Scope scope = Scope::ThisThread);
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    long count() const;

  private:
    Scope scope_;
    long start_;
};
