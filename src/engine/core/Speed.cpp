#include "Speed.h"

std::optional<Speed> SpeedOver(double lengthKm, double hours)
{
    if (hours <= 0 || lengthKm <= 0)
        return std::nullopt;
    return Speed{lengthKm / hours, hours * 60 / lengthKm};
}
