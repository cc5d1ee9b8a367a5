#include "startup/font_configuration_preload.h"
#include "startup/memory_arenas.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <pthread.h>
#include <string>
#include <string_view>
#include <thread>

namespace {

sigset_t currentMask() {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return mask;
}

bool sameSignals(const sigset_t& a, const sigset_t& b) {
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&a, signal) != sigismember(&b, signal)) {
            return false;
        }
    }
    return true;
}

// How many heaps ("arenas") the C library reports: one per arena in use.
int arenaCount() {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    int heaps = 0;
    for (std::string_view rest(text, size); !rest.empty();) {
        const std::size_t at = rest.find("<heap nr=");
        if (at == std::string_view::npos) {
            break;
        }
        ++heaps;
        rest.remove_prefix(at + 1);
    }
    return heaps;
}

} // namespace

TEST(FontConfigurationPreload, LeavesTheStartingThreadsSignalMaskAsItWas) {
    sigset_t extra;
    sigemptyset(&extra);
    sigaddset(&extra, SIGUSR1);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &extra, &before);
    const sigset_t expected = currentMask();
    {
        FontConfigurationPreload preload;
        EXPECT_TRUE(sameSignals(currentMask(), expected));
        preload.wait();
    }
    EXPECT_TRUE(sameSignals(currentMask(), expected));
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// The loader reads the C locale while the application object sets it; it finds it set already.
TEST(FontConfigurationPreload, SetsTheLocaleFromTheEnvironmentBeforeItStarts) {
    const char* old = std::getenv("LC_ALL");
    const std::string saved = old != nullptr ? old : "";
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C");
    {
        FontConfigurationPreload preload;
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C.UTF-8");
        EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C.UTF-8");
    }
    old != nullptr ? setenv("LC_ALL", saved.c_str(), 1) : unsetenv("LC_ALL");
    std::setlocale(LC_ALL, "C");
}

TEST(FontConfigurationPreload, MayBeWaitedForAnyNumberOfTimesOrNotAtAll) {
    {
        FontConfigurationPreload preload;
        preload.wait();
        preload.wait();
    }
    // Ended without a wait: the destructor waits, so nothing terminates the process.
    { FontConfigurationPreload preload; }
    SUCCEED();
}

TEST(MemoryArenas, ThreadsStartedAfterwardsAddNoArena) {
    shareOneMemoryArena();
    const int before = arenaCount();
    // Each thread keeps its block until all have allocated, so that none can reuse another's
    // arena after it ended.
    constexpr int kThreads = 4;
    void* blocks[kThreads] = {};
    std::thread threads[kThreads];
    for (int i = 0; i < kThreads; ++i) {
        threads[i] = std::thread([&blocks, i] { blocks[i] = std::malloc(1000); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(arenaCount(), before);
    for (void* block : blocks) {
        std::free(block);
    }
}
