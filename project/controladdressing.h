#pragma once

// Process-wide start registers of the lamp and heating record areas in controller memory.
// Lamp and heat records derive their byte address from these when their number is set, so
// whoever loads the settings ("config.xml": keys lightstart and heatstart) must call
// setLightStart()/setHeatStart() before page files are read. Until then the settings defaults
// apply (310 and 150). The records never see a settings object. Thread-safe (atomics).

class ControlAddressing
{
public:
    static constexpr int DefaultLightStart = 310;
    static constexpr int DefaultHeatStart = 150;

    static int lightStart();
    static void setLightStart(int reg);
    static int heatStart();
    static void setHeatStart(int reg);
    // Back to the settings defaults (tests, closing a project).
    static void reset();
};
