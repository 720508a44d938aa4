#pragma once

#include <QVariantList>

namespace corvalis {

class Connection;

// Fills a new database with the registers of a small, realistic hospital:
// sectors, rooms and beds of several types and specialties, physicians
// (some external, one inactive), insurers (SUS and private ones with card
// and guide rules), admission and discharge types, cities and patients.
// Everything is written in one transaction and is the same on every run.
class DemoHospital
{
public:
    explicit DemoHospital(Connection &connection);

    void fill();

private:
    void company();
    void places();
    void clinicalRegisters();
    void wards();
    void physicians();
    void insurers();
    void patients();

    int next(const char *generator);
    void exec(const char *sql, const QVariantList &values);

    Connection &m_connection;
};

} // namespace corvalis
