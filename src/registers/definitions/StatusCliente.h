#pragma once

namespace corvalis {

class Connection;

// What the patient register knows about the patient it shows, as one whole
// number: whether an admission may start from it.
class StatusCliente
{
public:
    enum Status {
        SemCliente = 0, // no patient (a new record)
        Internado = 1, // an admission of the patient is open
        Falecido = 2, // the patient's last discharge was a death
        Liberado = 3, // registered and free to be admitted
        Inativo = 4, // the patient was deactivated
    };

    static int getStatusCliente(Connection &connection, int registro);
};

} // namespace corvalis
