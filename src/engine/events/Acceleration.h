#pragma once

namespace tf {

// One accelerometer reading in g along the device axes, with its time in seconds.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

}  // namespace tf
