#include "picture/scale.h"

#include <cmath>

Scale roundScale(double least, double most) {
    // Numbers past what a double holds give no scale of their own.
    if (!std::isfinite(most - least)) {
        least = 0;
        most = 100;
    }
    if (!(most - least > 0)) {  // one value, or values too near to tell apart
        least -= 50;
        most += 50;
    }
    const double rough = (most - least) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double times : {1.0, 2.0, 5.0, 10.0})
        if (rough <= times * power) {
            step = times * power;
            break;
        }
    Scale scale;
    scale.step = step;
    scale.low = least;
    scale.high = most;
    for (double tick = std::ceil(least / step) * step; tick <= most + step / 1e6 && scale.ticks.size() < 20; tick += step)
        scale.ticks.push_back(std::abs(tick) < step / 1e6 ? 0 : tick);
    return scale;
}
