#pragma once

#include <QDateTime>

namespace corvalis {
class Connection;
}

namespace corvalis::test {

// March 2026 of a small hospital, every figure of which is worked out by
// hand in StatisticsFixture.cpp: the statistics tests compare the
// procedures with those figures.
class StatisticsFixture
{
public:
    static QDateTime at(int month, int day, int hour, int minute = 0);
    // Writes the rooms, stays and births; returns nothing but leaves the
    // codes below set.
    void build(Connection &c);

    int sectorA = 0;
    int sectorB = 0;
    int clinica = 0; // "Clínica Médica", the rooms' specialty and that of most stays
    int cirurgia = 0; // specialty of the transfer and the returned stay
    int privateInsurer = 0; // "Unimed d'Oeste", not SUS
};

} // namespace corvalis::test
