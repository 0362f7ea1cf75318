#include "Speed.h"

namespace core {

std::optional<Speed> speedOver(double lengthKm, double hours)
{
    if (hours <= 0 || lengthKm <= 0)
        return std::nullopt;
    return Speed{lengthKm / hours, hours * 60 / lengthKm};
}

} // namespace core
