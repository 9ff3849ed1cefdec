#pragma once

// Where the numbered record areas start in controller memory: the lamp blocks (four registers a
// lamp) and the heating blocks (two registers a channel). A project's settings ("config.xml": keys
// lightstart and heatstart) name them; lamp and heat records derive their byte address from these
// and their number. A plain value carried with each project, so two projects in one process never
// share them.

#include <QtGlobal>
#include <climits>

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

    // Byte address (from the base register) of lamp or heating channel number n; -1 past what an int holds.
    int lampAddress(int number) const { return numberedAddress(m_lightStart, LampRegisters, number); }
    int heatAddress(int number) const { return numberedAddress(m_heatStart, HeatRegisters, number); }

    // The register that holds the first byte of a record at byteAddress. 64-bit: a hostile address plus the
    // base register must not wrap; callers drop what lies past the last Modbus register.
    static constexpr qint64 recordRegister(int byteAddress, int baseRegister)
    {
        return byteAddress / 2 + qint64(baseRegister);
    }
    static constexpr qint64 LastRegister = 0xFFFF;

    constexpr bool operator==(const ControlAddressing &other) const
    {
        return m_lightStart == other.m_lightStart && m_heatStart == other.m_heatStart;
    }
    constexpr bool operator!=(const ControlAddressing &other) const { return !(*this == other); }

private:
    static constexpr int LampRegisters = 4;
    static constexpr int HeatRegisters = 2;
    // Record n of an area of recordRegisters-register records that starts at startRegister (numbers from 1).
    static int numberedAddress(int startRegister, int recordRegisters, int number)
    {
        const qint64 reg = qint64(startRegister) + qint64(recordRegisters) * number;
        const qint64 address = reg * 2 - qint64(recordRegisters) * 2;
        return address < INT_MIN || address > INT_MAX ? -1 : int(address);
    }

    int m_lightStart = DefaultLightStart;
    int m_heatStart = DefaultHeatStart;
};
