#pragma once

namespace corvalis {

class Connection;

// The registers of a hospital of a given size, for benchmarks: sectors of
// 50 beds, rooms of 2 to 4 beds of several types and specialties, plus a
// few physicians and insurers. Written in one transaction.
class HospitalGenerator
{
public:
    explicit HospitalGenerator(Connection &connection);

    // Returns the number of beds written (at least `beds`).
    int generateRegisters(int beds);

private:
    Connection &m_connection;
};

} // namespace corvalis
