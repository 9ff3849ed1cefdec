#include "controladdressing.h"

#include <atomic>

namespace {
std::atomic<int> g_lightStart{ControlAddressing::DefaultLightStart};
std::atomic<int> g_heatStart{ControlAddressing::DefaultHeatStart};
} // namespace

int ControlAddressing::lightStart()
{
    return g_lightStart.load(std::memory_order_relaxed);
}

void ControlAddressing::setLightStart(int reg)
{
    g_lightStart.store(reg, std::memory_order_relaxed);
}

int ControlAddressing::heatStart()
{
    return g_heatStart.load(std::memory_order_relaxed);
}

void ControlAddressing::setHeatStart(int reg)
{
    g_heatStart.store(reg, std::memory_order_relaxed);
}

void ControlAddressing::reset()
{
    setLightStart(DefaultLightStart);
    setHeatStart(DefaultHeatStart);
}
