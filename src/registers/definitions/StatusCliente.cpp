/*
 * Maps a patient number to a status code. A number of 0 or below, or one with no CLIENTES row,
 * gives SemCliente; otherwise the procedure's INTERNADO or FALECIDO status wins, then the inactive
 * flag, else Liberado.
 */
#include "StatusCliente.h"

#include "db/Connection.h"

namespace corvalis {

int StatusCliente::getStatusCliente(Connection &connection, int registro)
{
    if (registro <= 0)
        return SemCliente;
    const RowSet patient
        = connection.select(QStringLiteral("SELECT FL_ATIVO FROM CLIENTES WHERE REGISTRO = ?"), {registro});
    if (patient.isEmpty())
        return SemCliente;
    const QString status
        = connection.scalar(QStringLiteral("SELECT STATUS FROM PP_INT_GET_STATUS_PACIENTE(?)"), {registro})
              .toString()
              .trimmed();
    // The procedure status is tested before FL_ATIVO, so an inactive patient whose status is
    // INTERNADO still reads Internado.
    if (status == u"INTERNADO")
        return Internado;
    if (status == u"FALECIDO")
        return Falecido;
    if (patient.value(0, QStringLiteral("FL_ATIVO")).toString().trimmed() == u"F")
        return Inativo;
    return Liberado;
}

} // namespace corvalis
