#pragma once
// While an AllocationCounter lives, every operator new on this thread is counted.
class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    long count() const;

  private:
    long start_;
};
