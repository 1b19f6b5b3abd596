#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The devices of a scan's files, each known by a small number, so that the records kept per
// file stay small.
class DeviceTable {
public:
    // Beyond the table's reach a device is unknown, and so is any file on it.
    static constexpr uint16_t kUnknown = UINT16_MAX;

    // The device's number, given when the device is new.
    uint16_t indexOf(uint64_t device) {
        for (std::size_t i = devices.size(); i-- > 0;) {
            if (devices[i] == device) {
                return static_cast<uint16_t>(i);
            }
        }
        if (devices.size() == kUnknown) {
            return kUnknown;
        }
        devices.push_back(device);
        return static_cast<uint16_t>(devices.size() - 1);
    }

    // The device of a number; an unknown one matches no file.
    uint64_t at(uint16_t index) const {
        return index < devices.size() ? devices[index] : ~uint64_t(0);
    }

    void clear() { devices.clear(); }

private:
    std::vector<uint64_t> devices;
};
