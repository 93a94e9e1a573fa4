// The idle loop: while the game only waits for its clock, a tick of the modal loop allocates
// nothing. Every allocation of this program is counted, which is why it is a program of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/windowing/WindowSystem.h"
#include "tests/support/GameFixture.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// The replacement pair hands memory to malloc and back; the compiler cannot see they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

class IdleLoop : public GameFixture {};

}  // namespace

TEST_F(IdleLoop, AClockTickOfTheModalLoopAllocatesNothing) {
    Boot();
    PressKey(VK_F2);  // a game runs, so the clock ticks and shows the seconds
    Wait(1500);       // the first ticks may make room that later ones reuse
    const std::string timeBefore = TextOf(IDC_TIME);

    constexpr int kTicks = 10;
    std::vector<long> allocationsPerTick;
    allocationsPerTick.reserve(kTicks);
    long before = 0;
    HeadlessBackend& backend = Session().Backend();
    WindowSystem& system = WindowSystem::Current();
    // The loop calls this whenever it is about to sleep: each call moves the clock to the next tick.
    backend.SetModalIdleHandler([&](int) {
        const long now = g_allocations.load(std::memory_order_relaxed);
        if (before != 0) {
            allocationsPerTick.push_back(now - before);
        }
        if (allocationsPerTick.size() < kTicks) {
            backend.SetNow(system.NextTimerDeadline().value_or(backend.NowMilliseconds() + 1000));
            before = g_allocations.load(std::memory_order_relaxed);
        }
    });
    ModalFrame frame;
    frame.window = Game().m_hWnd;
    frame.hasEnded = [&] { return allocationsPerTick.size() >= kTicks; };
    system.RunModalLoop(frame);
    backend.SetModalIdleHandler(nullptr);

    EXPECT_NE(TextOf(IDC_TIME), timeBefore) << "the clock went on while the loop ran";
    EXPECT_EQ(allocationsPerTick, std::vector<long>(kTicks, 0));
}
