#pragma once

// Where the numbered record areas start in controller memory: the lamp blocks (four registers a
// lamp) and the heating blocks (two registers a channel). A project's settings ("config.xml": keys
// lightstart and heatstart) name them; lamp and heat records derive their byte address from these
// and their number. A plain value carried with each project, so two projects in one process never
// share them.

class NAppSettings;

class ControlAddressing
{
public:
    static constexpr int DefaultLightStart = 310;
    static constexpr int DefaultHeatStart = 150;

    constexpr ControlAddressing() = default;
    constexpr ControlAddressing(int lightStart, int heatStart) : m_lightStart(lightStart), m_heatStart(heatStart) {}

    // The bases a project's settings name; a value that is not a decimal number keeps its default.
    static ControlAddressing fromSettings(const NAppSettings &settings);

    constexpr int lightStart() const { return m_lightStart; }
    constexpr int heatStart() const { return m_heatStart; }

    constexpr bool operator==(const ControlAddressing &other) const
    {
        return m_lightStart == other.m_lightStart && m_heatStart == other.m_heatStart;
    }
    constexpr bool operator!=(const ControlAddressing &other) const { return !(*this == other); }

private:
    int m_lightStart = DefaultLightStart;
    int m_heatStart = DefaultHeatStart;
};
