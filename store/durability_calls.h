#pragma once
// The two calls that make a save durable and whole: fsync of the new file before it is renamed
// over the old one. Every save reaches them through here, so that a test can watch their order
// or make them fail, which killing the process cannot show.

struct DurabilityCalls {
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};

// The calls in use: ::fsync and ::rename unless a test replaced them.
const DurabilityCalls& durabilityCalls();

// Replaces the calls for its lifetime (for tests).
class ScopedDurabilityCalls {
public:
    explicit ScopedDurabilityCalls(DurabilityCalls calls);
    ScopedDurabilityCalls(const ScopedDurabilityCalls&) = delete;
    ScopedDurabilityCalls& operator=(const ScopedDurabilityCalls&) = delete;
    ~ScopedDurabilityCalls();

private:
    DurabilityCalls previous_;
};
